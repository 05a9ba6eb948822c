#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads an item file line by line without holding it whole: a line ends at CR, LF or CR LF, a
// UTF-8 byte-order mark at the very start is dropped, and the text is UTF-8 unless the file is
// not valid UTF-8, in which case it is Windows-1252 (what older spreadsheet tools write).
class ImportFile {
public:
    // False, with errorString() set, when the file is missing, a folder or cannot be opened.
    bool open(const QString& path);
    void close();
    QString errorString() const { return error_; }

    // Reads the next line's bytes; false at the end of the file or on a read failure (then
    // errorString() is set).
    bool nextRaw(QByteArrayView& line);
    // The next line decoded in the file's encoding.
    bool next(QString& line);

    void setUtf8(bool utf8) { utf8_ = utf8; }
    bool isUtf8() const { return utf8_; }

    // Goes back to the first line.
    bool rewind();

private:
    bool fill();

    QFile file_;
    QString error_;
    QByteArray buffer_;
    qsizetype start_ = 0; // first unread byte
    qsizetype end_ = 0;   // end of the bytes read so far
    bool atEnd_ = false;
    bool skipLf_ = false; // the last line ended with a CR that may be the first half of CR LF
    bool atStart_ = true;
    bool utf8_ = true;
};

// What one pass over the file learns before anything is written.
struct ImportFileSurvey {
    bool readable = false;
    QString error;
    int lines = 0;
    bool utf8 = true;
};
ImportFileSurvey SurveyImportFile(const QString& path);

bool IsValidUtf8(QByteArrayView bytes);
QString FromWindows1252(QByteArrayView bytes);
