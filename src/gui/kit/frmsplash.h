#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The splash during start-up (a progress line, no buttons) and the about box (the maker's web
// address and "&Exit", no progress line). Choose the mode before showing it.
class frmsplash : public QWidget {
    Q_OBJECT

public:
    explicit frmsplash(QWidget* parent = nullptr);

    bool ShowAsSplash() const { return showAsSplash_; }
    void setShowAsSplash(bool splash);

    // Writes the progress line and paints it at once.
    void setProgress(const QString& text);
    QString progress() const;

    static QString versionLine();
    // The version line of a program of the family that names only major and minor version:
    // "Quorvex Calvix v1.0".
    static QString versionLine(const QString& product);
    // A program other than Quorvex puts its own line in before the window is shown.
    void setVersionLine(const QString& text);
    static QString webAddress();
    // The about box says where the databases and templates are, so a user can find them to back
    // them up or change a template.
    void setDataFolder(const QString& folder);

    // Opens addresses; tests replace it to see what would be opened.
    static void setUrlOpener(std::function<void(const QString&)> opener);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyMode();
    void placeOnScreen();

    bool showAsSplash_ = true;
    bool keysRouted_ = false;
    QLabel* picture_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* owner_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* dataFolder_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* web_ = nullptr;
};

// A program's start-up splash: shown at once, told each step of the start (and passing it on to
// onProgress), hidden before any message of the start, since it stays above every window, and
// gone with the helper.
class StartupSplash {
public:
    // versionLine: for a program of the family other than Quorvex.
    explicit StartupSplash(std::function<void(const QString&)> onProgress,
                           const QString& versionLine = QString());
    ~StartupSplash();
    StartupSplash(const StartupSplash&) = delete;
    StartupSplash& operator=(const StartupSplash&) = delete;

    void progress(const QString& text);
    void hide();

private:
    QPointer<frmsplash> splash_;
    std::function<void(const QString&)> onProgress_;
};
