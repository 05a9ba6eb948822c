#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

class MainFrame;
class QStatusBar;
class ReportDocument;
class ReportViewer;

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

protected:
    // Closing drops the report; the window stays, hidden, for the next one.
    void closeEvent(QCloseEvent* event) override;
    // First shown centred over the window it was made for, wholly on the screen.
    void showEvent(QShowEvent* event) override;

    // name and caption as the window is known; the client area in twips, as first shown.
    ReportWindow(QWidget* parent, const QString& name, const QString& caption, QSize clientTwips);

private:
    void present(std::unique_ptr<ReportDocument> report);
    ReportViewer* viewer_ = nullptr;
    MainFrame* frame_ = nullptr;
    QStatusBar* notes_ = nullptr;
    bool placed_ = false;
};
