#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

// Reads an item file line by line without holding it whole: a line ends at CR, LF or CR LF. A
// UTF-16 byte-order mark (either byte order) makes the file UTF-16; a UTF-8 one is dropped, and
// the text is UTF-8 unless the file is not valid UTF-8, in which case it is Windows-1252 (what
// older spreadsheet tools write).
//
// A line longer than MaxLineBytes comes back cut to about that length, and the rest of it is
// skipped without being kept, so a file that is one endless line costs no more memory than a
// short one. No correct item line comes near the limit in any of the encodings.
class ImportFile {
public:
    static constexpr qsizetype MaxLineBytes = 1024;

    // chunkSize: bytes asked of the file at a time (small ones let tests reach the edges).
    explicit ImportFile(qsizetype chunkSize = 1 << 20);
    ~ImportFile();
    ImportFile(const ImportFile&) = delete;
    ImportFile& operator=(const ImportFile&) = delete;

    // False, with errorString() set, when the file is missing, a folder or cannot be opened.
    bool open(const QString& path);
    // Reads these bytes as if they were a file's.
    bool openBytes(const QByteArray& bytes);
    void close();
    QString errorString() const { return error_; }

    // Reads the next line's bytes (at most MaxLineBytes); false at the end of the file or on a
    // read failure (then errorString() is set). The view lasts until the next call.
    bool nextRaw(QByteArrayView& line);
    // Whether the line last read was longer than MaxLineBytes and only its start came back.
    bool lineCut() const { return cut_; }
    // The next line decoded in the file's encoding.
    bool next(QString& line);
    QString decode(QByteArrayView raw) const;

    // For a file without a UTF-16 mark: UTF-8 or Windows-1252.
    void setUtf8(bool utf8) { utf8_ = utf8; }
    bool isUtf8() const { return utf8_; }
    // Known once the first line has been read.
    bool isUtf16() const { return unit_ == 2; }

    // Goes back to the first line.
    bool rewind();

private:
    bool start(std::unique_ptr<QIODevice> device);
    bool fill();
    bool readMark();
    bool skipRestOfLine();
    qsizetype findLineEnd(qsizetype from, qsizetype to) const;
    bool unitIs(qsizetype at, char c) const;
    qsizetype wholeUnits(qsizetype bytes) const { return bytes - bytes % unit_; }

    const qsizetype chunkSize_;
    std::unique_ptr<QIODevice> device_;
    QString error_;
    QByteArray buffer_;
    qsizetype start_ = 0; // first unread byte
    qsizetype end_ = 0;   // end of the bytes read so far
    bool atEnd_ = false;
    bool skipLf_ = false; // the last line ended with a CR that may be the first half of CR LF
    bool atStart_ = true;
    bool skipping_ = false; // the rest of a cut line is still to be passed over
    bool cut_ = false;
    bool utf8_ = true;
    int unit_ = 1; // bytes per code unit: 2 for UTF-16
    bool bigEndian_ = false;
};

// What one pass over the file learns before anything is written.
struct ImportFileSurvey {
    bool readable = false;
    QString error;
    int lines = 0;
    bool utf8 = true;
};
ImportFileSurvey SurveyImportFile(const QString& path);
// The same pass over an opened file; leaves it at its end.
ImportFileSurvey SurveyImportFile(ImportFile& file);

bool IsValidUtf8(QByteArrayView bytes);
QString FromWindows1252(QByteArrayView bytes);
