#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class ReportDocument;

// Shows a report's pages the way they will print: a scrolled preview with zoom, page
// navigation, "Print" through the system's print dialog and "Save as PDF". It knows nothing of
// where the report came from, so any program can host it.
class ReportViewer : public QWidget {
    Q_OBJECT

public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setReport(std::unique_ptr<ReportDocument> report);
    const ReportDocument* report() const { return report_.get(); }

    int pageCount() const;
    // 0-based: the page at the top of the view.
    int currentPage() const;
    void goToPage(int index);

    // 1.0 shows a page at its printed size. Fitting follows the view as it is resized.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

    void printReport();
    void saveAsPdf();

signals:
    void pageChanged(int index);
    // The report has been written to this file.
    void savedAsPdf(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    class Canvas;
    void applyZoom(double zoom, Fit fit);
    void refit();
    // Shows where the view stands: the page line, the buttons that can act, the zoom chosen.
    void showPosition();
    void zoomBy(int steps);

    std::unique_ptr<ReportDocument> report_;
    double zoom_ = 1.0;
    Fit fit_ = Fit::Width;
    QScrollArea* scroll_ = nullptr;
    Canvas* canvas_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QToolButton* print_ = nullptr;
    QToolButton* pdf_ = nullptr;
    int shownPage_ = -2;
};
