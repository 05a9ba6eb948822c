/*
 * Reads a file or a byte array line by line in fixed-size chunks. A leading mark selects UTF-8 or
 * UTF-16 in either byte order, and lines split at CR, LF or CRLF. open and openBytes hand a device
 * to start, which rewinds all reading state. nextRaw refills the buffer through fill, takes the
 * mark on its first call, and returns views into the buffer. fill moves bytes, so each view is
 * only good until the next read. next decodes each view. SurveyImportFile walks every raw line to
 * count the lines and test them as UTF-8.
 */
#include "importfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace {
// Continuation bytes have the form 10xxxxxx: masking with 0xC0 leaves 0x80 only for them, e.g.
// 0xA9 gives 0x80.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

// A size below 1 becomes 1, so fill always asks for at least one byte.
ImportFile::ImportFile(qsizetype chunkSize) : chunkSize_(std::max<qsizetype>(chunkSize, 1)) {}
ImportFile::~ImportFile() = default;

bool ImportFile::open(const QString& path) {
    close();
    const QFileInfo info(path);
    if (!info.exists()) {
        error_ = QStringLiteral("the file does not exist");
        return false;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("it is not a file");
        return false;
    }
    return start(std::make_unique<QFile>(path));
}

bool ImportFile::openBytes(const QByteArray& bytes) {
    close();
    auto device = std::make_unique<QBuffer>();
    device->setData(bytes);
    return start(std::move(device));
}

bool ImportFile::start(std::unique_ptr<QIODevice> device) {
    if (!device->open(QIODevice::ReadOnly)) {
        error_ = device->errorString();
        return false;
    }
    device_ = std::move(device);
    return rewind();
}

void ImportFile::close() {
    device_.reset();
    buffer_.clear();
    error_.clear();
    start_ = end_ = 0;
}

// Every flag returns to its state before the mark, so the next nextRaw reads the mark again. utf8_
// is not reset here.
bool ImportFile::rewind() {
    if (!device_)
        return false;
    if (!device_->seek(0)) {
        error_ = device_->errorString();
        return false;
    }
    start_ = end_ = 0;
    atEnd_ = false;
    skipLf_ = false;
    atStart_ = true;
    skipping_ = false;
    cut_ = false;
    unit_ = 1;
    bigEndian_ = false;
    return true;
}

// Moves the unread bytes to the front and reads more after them.
bool ImportFile::fill() {
    // Keeping the unread tail at the front moves the bytes an earlier view from nextRaw pointed
    // at.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + start_, size_t(end_ - start_));
        end_ -= start_;
        start_ = 0;
    }
    // The buffer grows to fit a full chunk after the kept bytes and never shrinks.
    if (buffer_.size() < end_ + chunkSize_)
        buffer_.resize(end_ + chunkSize_);
    const qint64 n = device_->read(buffer_.data() + end_, chunkSize_);
    if (n < 0) {
        error_ = device_->errorString();
        atEnd_ = true;
        return false;
    }
    // A zero read only marks the end; bytes already buffered are still handed out.
    if (n == 0)
        atEnd_ = true;
    end_ += n;
    return true;
}

bool ImportFile::readMark() {
    // Three bytes cover the longest mark; a file shorter than that is checked with what it has.
    while (end_ - start_ < 3 && !atEnd_)
        if (!fill())
            return false;
    const QByteArrayView head(buffer_.constData() + start_, end_ - start_);
    if (head.startsWith("\xEF\xBB\xBF")) {
        start_ += 3;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        unit_ = 2;
        bigEndian_ = head[0] == '\xFE';
        start_ += 2;
    }
    atStart_ = false;
    return true;
}

bool ImportFile::unitIs(qsizetype at, char c) const {
    const char* b = buffer_.constData() + at;
    if (unit_ == 1)
        return *b == c;
    // In UTF-16 a CR or LF is the ASCII byte beside a zero byte, and bigEndian_ decides which side
    // the zero byte is on.
    return bigEndian_ ? b[0] == 0 && b[1] == c : b[0] == c && b[1] == 0;
}

// The first CR or LF in [from, to), both on unit boundaries; -1 when there is none.
qsizetype ImportFile::findLineEnd(qsizetype from, qsizetype to) const {
    const char* b = buffer_.constData();
    if (unit_ == 1) {
        for (qsizetype i = from; i < to; ++i)
            if (b[i] == '\n' || b[i] == '\r')
                return i;
        return -1;
    }
    // Steps two bytes at a time from `from`, which must lie on a unit boundary.
    for (qsizetype i = from; i + 1 < to; i += 2)
        if (unitIs(i, '\n') || unitIs(i, '\r'))
            return i;
    return -1;
}

bool ImportFile::skipRestOfLine() {
    for (;;) {
        const qsizetype avail = wholeUnits(end_ - start_);
        const qsizetype at = findLineEnd(start_, start_ + avail);
        if (at >= 0) {
            // A CR is remembered so that an LF right after it, even in the next chunk, is dropped
            // as part of a CRLF.
            skipLf_ = unitIs(at, '\r');
            start_ = at + unit_;
            skipping_ = false;
            return true;
        }
        start_ += avail;
        if (atEnd_) {
            start_ = end_;
            skipping_ = false;
            return true;
        }
        if (!fill())
            return false;
    }
}

bool ImportFile::nextRaw(QByteArrayView& line) {
    if (!device_)
        return false;
    if (atStart_ && !readMark())
        return false;
    cut_ = false;
    if (skipping_ && !skipRestOfLine())
        return false;
    // scanned counts from start_, so it stays valid after fill moves the unread bytes to the
    // front.
    qsizetype scanned = 0; // bytes of this line already searched for its end
    for (;;) {
        if (skipLf_) {
            if (end_ - start_ < unit_ && !atEnd_) {
                if (!fill())
                    return false;
                continue;
            }
            // At the end of the file with nothing left, the pending LF check is simply dropped.
            if (end_ - start_ >= unit_ && unitIs(start_, '\n'))
                start_ += unit_;
            skipLf_ = false;
            scanned = 0;
        }
        const qsizetype avail = wholeUnits(end_ - start_);
        // Searching one unit past MaxLineBytes still finds a line end that sits right after a line
        // of the longest allowed length.
        const qsizetype limit = std::min(avail, MaxLineBytes + unit_);
        const qsizetype at = findLineEnd(start_ + scanned, start_ + limit);
        if (at >= 0) {
            line = QByteArrayView(buffer_.constData() + start_, at - start_);
            skipLf_ = unitIs(at, '\r');
            start_ = at + unit_;
            return true;
        }
        scanned = limit;
        if (avail >= MaxLineBytes + unit_) {
            // Too long to be an item: keep its start, cut where a character begins so the part
            // kept stays readable, and pass over the rest when the next line is asked for.
            qsizetype keep = MaxLineBytes;
            // The byte at keep is the first one dropped. While it is a continuation byte, its
            // character began earlier, so keep backs up, at most three times. This drops the whole
            // character rather than splitting it.
            if (unit_ == 1)
                for (int back = 0; back < 3 && isContinuation(buffer_.constData()[start_ + keep]);
                     ++back)
                    --keep;
            line = QByteArrayView(buffer_.constData() + start_, keep);
            // start_ moves past all MaxLineBytes, not just keep; bytes between keep and
            // MaxLineBytes go with the rest of the line.
            start_ += MaxLineBytes;
            skipping_ = true;
            cut_ = true;
            return true;
        }
        if (atEnd_) {
            // An empty remainder ends the reading. The caller tells a clean end from a failure by
            // errorString.
            if (start_ == end_)
                return false;
            // A last line without an end still counts, an odd byte of UTF-16 with it.
            line = QByteArrayView(buffer_.constData() + start_, end_ - start_);
            start_ = end_;
            return true;
        }
        if (!fill())
            return false;
    }
}

QString ImportFile::decode(QByteArrayView raw) const {
    if (unit_ == 2) {
        // Units are copied as they are, so a broken surrogate pair stays visible to the checks
        // instead of becoming a replacement character.
        const qsizetype units = raw.size() / 2;
        // An odd byte count gets one extra character. Example: 5 bytes give two units followed by
        // U+FFFD.
        QString text(units + raw.size() % 2, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < units; ++i) {
            const char* p = raw.data() + 2 * i;
            out[i] = QChar(bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p));
        }
        if (raw.size() % 2)
            out[units] = QChar::ReplacementCharacter;
        return text;
    }
    return utf8_ ? QString::fromUtf8(raw) : FromWindows1252(raw);
}

bool ImportFile::next(QString& line) {
    QByteArrayView raw;
    if (!nextRaw(raw))
        return false;
    line = decode(raw);
    return true;
}

// A file that cannot be opened gives a survey carrying only the error.
ImportFileSurvey SurveyImportFile(const QString& path) {
    ImportFile file;
    if (!file.open(path)) {
        ImportFileSurvey survey;
        survey.error = file.errorString();
        return survey;
    }
    return SurveyImportFile(file);
}

ImportFileSurvey SurveyImportFile(ImportFile& file) {
    ImportFileSurvey survey;
    QByteArrayView line;
    // Reads to the end without rewinding; rewind before reading the lines again.
    while (file.nextRaw(line)) {
        ++survey.lines;
        // UTF-16 files are never tested, and one invalid line settles the answer for the whole
        // file.
        if (survey.utf8 && !file.isUtf16() && !IsValidUtf8(line))
            survey.utf8 = false;
    }
    survey.error = file.errorString();
    survey.readable = survey.error.isEmpty();
    return survey;
}
// CR and LF never occur inside a UTF-8 sequence, so checking line by line is checking the file.
bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        // C0 and C1 could only start overlong two-byte forms and F5 and above exceed U+10FFFF.
        // Lone continuation bytes 80 to BF also fall to the final branch.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte needs `extra` more bytes after it within the view.
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF and
        // UTF-16 surrogate values.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

QString FromWindows1252(QByteArrayView bytes) {
    // 0x80 to 0x9F are where Windows-1252 differs from Latin-1; the five unused codes stay as
    // the C1 controls, as Windows itself maps them.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Every byte outside 0x80 to 0x9F keeps the same code point as in Latin-1, e.g. 0xE9
        // becomes U+00E9.
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return text;
}
