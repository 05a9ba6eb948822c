/*
 * Reads a text file in 1 MiB chunks and hands it out line by line as byte views into one reusable
 * buffer, decoding to QString only when asked. open checks the path and then calls rewind to reset
 * the read position. nextRaw drops a leading UTF-8 byte-order mark, splits lines at CR, LF or CR
 * LF, and calls fill whenever the unread bytes hold no whole line. SurveyImportFile makes one pass
 * to count the lines and test them as UTF-8, so the encoding can be set before the file is read
 * again with next.
 */
#include "importfile.h"

#include <QFileInfo>
#include <cstring>

namespace {
// The buffer grows to the unread remainder plus this much, so a line longer than one chunk makes
// it grow again on each fill until the line's end arrives.
constexpr qsizetype ChunkSize = 1 << 20;
} // namespace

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
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    // rewind, not close, clears atEnd_, skipLf_ and atStart_, so a reopened file starts from its
    // first byte with fresh state.
    return rewind();
}

void ImportFile::close() {
    file_.close();
    buffer_.clear();
    error_.clear();
    start_ = end_ = 0;
}

bool ImportFile::rewind() {
    if (!file_.seek(0)) {
        error_ = file_.errorString();
        return false;
    }
    start_ = end_ = 0;
    atEnd_ = false;
    skipLf_ = false;
    atStart_ = true;
    return true;
}

// Moves the unread bytes to the front and reads more after them.
bool ImportFile::fill() {
    if (start_ > 0) {
        // Views handed out earlier by nextRaw point into this buffer and are stale once the bytes
        // move, so a line lasts only until the next call.
        std::memmove(buffer_.data(), buffer_.constData() + start_, size_t(end_ - start_));
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() < end_ + ChunkSize)
        buffer_.resize(end_ + ChunkSize);
    const qint64 n = file_.read(buffer_.data() + end_, ChunkSize);
    if (n < 0) {
        error_ = file_.errorString();
        atEnd_ = true;
        return false;
    }
    if (n == 0)
        atEnd_ = true;
    end_ += n;
    return true;
}

bool ImportFile::nextRaw(QByteArrayView& line) {
    if (!file_.isOpen())
        return false;
    if (atStart_) {
        while (end_ - start_ < 3 && !atEnd_)
            if (!fill())
                return false;
        if (end_ - start_ >= 3 && QByteArrayView(buffer_.constData() + start_, 3) == "\xEF\xBB\xBF")
            start_ += 3;
        atStart_ = false;
    }
    qsizetype scanFrom = start_;
    for (;;) {
        // A CR that ended the last line at the buffer's end leaves skipLf_ set. For example,
        // "AB\r" with "\n" in the next chunk returns "AB", and once fill brings in the "\n" it is
        // skipped here, so CR LF yields one line and not an extra empty one.
        if (skipLf_ && start_ < end_) {
            if (buffer_[start_] == '\n')
                ++start_;
            skipLf_ = false;
            scanFrom = start_;
        }
        const char* base = buffer_.constData();
        for (qsizetype i = scanFrom; i < end_; ++i) {
            const char c = base[i];
            if (c == '\n' || c == '\r') {
                line = QByteArrayView(base + start_, i - start_);
                start_ = i + 1;
                skipLf_ = c == '\r';
                return true;
            }
        }
        if (atEnd_) {
            if (start_ == end_)
                return false;
            // A last line without an end still counts.
            line = QByteArrayView(buffer_.constData() + start_, end_ - start_);
            start_ = end_;
            return true;
        }
        // fill moves the unread bytes, so the scan position is recomputed. With start_=900 and
        // end_=1000, the 100 scanned bytes land at offsets 0 to 99 and the search resumes at 100.
        scanFrom = end_ - start_; // bytes already scanned, after fill() moves them to the front
        if (!fill())
            return false;
        if (skipLf_)
            scanFrom = 0;
    }
}

bool ImportFile::next(QString& line) {
    QByteArrayView raw;
    if (!nextRaw(raw))
        return false;
    line = utf8_ ? QString::fromUtf8(raw) : FromWindows1252(raw);
    return true;
}

ImportFileSurvey SurveyImportFile(const QString& path) {
    ImportFileSurvey survey;
    ImportFile file;
    if (!file.open(path)) {
        survey.error = file.errorString();
        return survey;
    }
    QByteArrayView line;
    while (file.nextRaw(line)) {
        ++survey.lines;
        if (survey.utf8 && !IsValidUtf8(line))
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
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // This rejects overlong forms, values past U+10FFFF and surrogate halves. For example, C3
        // A9 gives (0x3<<6)|0x29 = 0xE9, above the minimum 0x80, and is accepted, while E0 80 80
        // gives 0 and fails.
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
    // Each byte maps to exactly one UTF-16 unit, so the text has the byte count as its length and
    // is filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return text;
}
