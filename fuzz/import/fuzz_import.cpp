// libFuzzer target over the item file reader and the item line rules. Each input is read as a
// whole file twice (in one-megabyte reads and in reads of a few bytes, so line ends and marks
// fall on every read edge) and checked against a plain splitting of the same bytes.

#include "codes.h"
#include "importfile.h"
#include "importline.h"

#include <QLocale>
#include <cstdio>
#include <cstdlib>

namespace {

// Any failed check prints its name and aborts, which libFuzzer records as a crash with this input
// saved.
void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The lines of the whole file as the reader should find them, in raw bytes.
QList<QByteArrayView> splitLines(QByteArrayView bytes, bool& utf16, bool& bigEndian) {
    // FF FE marks UTF-16 little-endian and FE FF big-endian. A UTF-8 mark is skipped as three
    // bytes, and a UTF-16 mark as two.
    utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    bigEndian = bytes.startsWith("\xFE\xFF");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    else if (utf16)
        bytes = bytes.sliced(2);
    // In UTF-16 the loop stops before a lone odd last byte, which the tail step below still keeps
    // in the last line.
    const qsizetype unit = utf16 ? 2 : 1;
    auto unitAt = [&](qsizetype i) -> int {
        if (unit == 1)
            return static_cast<unsigned char>(bytes[i]);
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Example: little-endian bytes 0D 00 give 0x000D, a carriage return.
        return bigEndian ? a << 8 | b : b << 8 | a;
    };
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    qsizetype i = 0;
    // CR, LF and CRLF each end one line, so "a\r\nb" gives "a" and "b". "a\n\rb" gives "a", an
    // empty line and "b", since LF then CR are two breaks.
    while (i + unit <= bytes.size()) {
        const int u = unitAt(i);
        if (u == '\r' || u == '\n') {
            lines << bytes.sliced(from, i - from);
            i += unit;
            if (u == '\r' && i + unit <= bytes.size() && unitAt(i) == '\n')
                i += unit;
            from = i;
        } else {
            i += unit;
        }
    }
    // Text after the last break becomes a final line, while a file ending in a break adds no empty
    // one: "a\n" is a single line.
    if (from < bytes.size())
        lines << bytes.sliced(from);
    return lines;
}

// The limits any line the rules accepted must keep: length, a code of digits and capitals only
// with no blank, a description with no comma or control character, quantities from 0 to 99999, a
// non-negative price and a valid expiry date.
void checkAccepted(const ImportLine& line, QStringView text) {
    const Item& item = line.item;
    require(text.size() <= ImportLineRules::MaxLine, "accepted line longer than the limit");
    require(!item.code.isEmpty() && item.code.size() <= 25 && IsValidCode(item.code, false),
            "accepted code");
    require(!item.descr.isEmpty() && !item.descr.contains(QLatin1Char(',')), "accepted descr");
    for (QChar c : item.descr)
        require(c.category() != QChar::Other_Control, "control character accepted");
    require(item.packqty >= 0 && item.packqty <= 99999 && item.defqty >= 0 && item.defqty <= 99999,
            "accepted quantities");
    require(item.price.units() >= 0 && item.priceexp.isValid(), "accepted price or date");
}

// The survey pass counts lines and picks the encoding. After rewinding, a second pass compares
// each raw line with the plain split of the same bytes.
void readAll(const QByteArray& bytes, qsizetype chunk) {
    bool utf16 = false;
    bool bigEndian = false;
    const QList<QByteArrayView> expected = splitLines(bytes, utf16, bigEndian);

    ImportFile file(chunk);
    require(file.openBytes(bytes), "open");
    const ImportFileSurvey survey = SurveyImportFile(file);
    require(survey.readable && survey.lines == expected.size(), "survey line count");
    require(file.rewind(), "rewind");
    file.setUtf8(survey.utf8);

    // A fixed today keeps each input's outcome the same on every run.
    ImportLineRules rules(QDate(2026, 6, 15));
    QByteArrayView raw;
    qsizetype n = 0;
    while (file.nextRaw(raw)) {
        require(n < expected.size(), "more lines than the file holds");
        const QByteArrayView whole = expected[n++];
        require(file.isUtf16() == utf16, "encoding from the mark");
        // A cut line must really be over the limit, and what was read must be its start, within
        // three bytes short of the limit.
        if (file.lineCut()) {
            require(whole.size() > ImportFile::MaxLineBytes, "short line cut");
            require(raw.size() + 3 >= ImportFile::MaxLineBytes &&
                        raw.size() <= ImportFile::MaxLineBytes && whole.startsWith(raw),
                    "cut line is not the start of the line");
        } else {
            require(raw == whole, "line differs from the file");
        }
        const QString text = file.decode(raw);
        const std::optional<ImportLine> line = rules.check(text);
        // Only the start of a cut line was read, so the rules must never accept one.
        require(!(line && file.lineCut()), "cut line accepted");
        if (line)
            checkAccepted(*line, text);
        const QString shown = ShownImportLine(text);
        // Counted in code points through toUcs4, so a surrogate pair counts as one character.
        require(shown.toUcs4().size() <= MaxShownLineCharacters + 1, "shown line too long");
    }
    // Every line must be reached and the reader must end without an error.
    require(n == expected.size() && file.errorString().isEmpty(), "fewer lines than the file");
}

} // namespace

// The UK default locale is set once, before any input is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Day/month/year, as the price lists are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // One pass with one-megabyte reads, then one with reads of 1 to 7 bytes taken from the size
    // modulo 7. A 10-byte input, for example, is read 4 bytes at a time.
    readAll(bytes, 1 << 20);
    readAll(bytes, 1 + qsizetype(size % 7));
    return 0;
}
