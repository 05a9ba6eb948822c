#pragma once

#include "reportmaking.h"

#include <QApplication>
#include <QWidget>
#include <memory>

class MainFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class ReportDocument;
class ReportViewer;
struct ReportProgress;

// A window that holds one report viewer, `CRViewer91`, and nothing else. There is one window of
// each kind: showing a report again puts it into the same window and brings that forward.
class ReportWindow : public QWidget {
    Q_OBJECT

public:
    ReportViewer* viewer() const { return viewer_; }

    // The open window of this kind, or nullptr.
    template <typename Window> static Window* existing() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Window*>(w))
                return found;
        return nullptr;
    }

    // Shows the report in the window of this kind, making it (over parent, which it stays
    // above) when there is none yet.
    template <typename Window>
    static Window& show(QWidget* parent, std::unique_ptr<ReportDocument> report) {
        Window* window = existing<Window>();
        if (!window)
            window = new Window(parent);
        window->present(std::move(report));
        return *window;
    }

    // Makes reports for the window of this kind, which shows how far each has come when it
    // takes a while (see ReportMaking).
    template <typename Window> static std::unique_ptr<ReportMaking> making(QWidget* parent) {
        return std::make_unique<ReportMaking>(existing<Window>(),
                                              [parent] { return new Window(parent); });
    }

    // While a report is made for the window: how far it has come, with "Stop"; the report it
    // shows meanwhile cannot be printed or saved.
    void showMaking(const ReportProgress& progress);
    void endMaking();
    bool isMaking() const;
    // Whether the user asked the report being made to stop: "Stop", Escape, or closing.
    bool stopAsked() const { return stopAsked_; }

protected:
    // Closing drops the report; the window stays, hidden, for the next one. While a report is
    // made, closing stops it instead.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // First shown centred over the window it was made for, wholly on the screen.
    void showEvent(QShowEvent* event) override;

    // name and caption as the window is known; the client area in twips, as first shown.
    ReportWindow(QWidget* parent, const QString& name, const QString& caption, QSize clientTwips);

private:
    friend class ReportMaking;
    void present(std::unique_ptr<ReportDocument> report);
    void askStop();
    ReportViewer* viewer_ = nullptr;
    MainFrame* frame_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QStatusBar* notes_ = nullptr;
    QWidget* makingPanel_ = nullptr;
    bool stopAsked_ = false;
    bool placed_ = false;
};
