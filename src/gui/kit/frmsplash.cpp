/*
 * One window serves as both the start-up splash and the about box. applyMode switches between them
 * by changing the window flags and choosing which labels and buttons are visible. StartupSplash
 * owns a splash-mode window, writes each start-up step into it and passes the same text to a
 * callback. The picture is painted in code. The web button opens its address through one opener
 * shared by every window. On each show the window centres itself horizontally and sits slightly
 * above the vertical centre.
 */
#include "frmsplash.h"

#include "formhelpers.h"
#include "windowkeys.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A function-local static, so setUrlOpener replaces it for every window for the rest of the run;
// by default it hands the address to the desktop's handler.
std::function<void(const QString&)>& urlOpener() {
    static std::function<void(const QString&)> opener = [](const QString& address) {
        QDesktopServices::openUrl(QUrl(address));
    };
    return opener;
}

// Painted at run time, so no image file has to ship with the program: a 320 by 96 picture with a
// filled disc carrying a letter and the name beside it.
QPixmap productPicture() {
    QPixmap pix(320, 96);
    pix.fill(QColor(24, 52, 96));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 176, 32));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(16, 16, 64, 64));
    p.setPen(QColor(24, 52, 96));
    QFont big = p.font();
    big.setBold(true);
    big.setPointSize(28);
    p.setFont(big);
    p.drawText(QRect(16, 16, 64, 64), Qt::AlignCenter, QStringLiteral("Q"));
    p.setPen(Qt::white);
    p.drawText(QRect(96, 16, 220, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quorvex"));
    return pix;
}
} // namespace

frmsplash::frmsplash(QWidget* parent) : QWidget(parent) {
    setObjectName("frmsplash");
    setWindowTitle(QStringLiteral("Quorvex"));
    // Closing the window, from Exit or the close button, also deletes it, which is why
    // StartupSplash watches it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    picture_ = new QLabel(this);
    picture_->setObjectName("Picture2");
    picture_->setPixmap(productPicture());
    version_ = new QLabel(versionLine(), this);
    version_->setObjectName("label1");
    owner_ = new QLabel(QStringLiteral(QUORVEX_OWNER_LINE), this);
    owner_->setObjectName("Label2");
    owner_->setWordWrap(true);
    progress_ = new QLabel(QStringLiteral("Initializing application. Please wait..."), this);
    progress_->setObjectName("Label3");
    dataFolder_ = new QLabel(this);
    dataFolder_->setObjectName("lblDataFolder");
    dataFolder_->setWordWrap(true);
    dataFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exit_ = new QPushButton(QStringLiteral("&Exit"), this);
    exit_->setObjectName("Command1");
    web_ = new QPushButton(webAddress(), this);
    web_->setObjectName("cmdie");

    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    connect(web_, &QPushButton::clicked, this, [] { urlOpener()(webAddress()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(web_);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addWidget(version_);
    layout->addWidget(owner_);
    layout->addWidget(progress_);
    layout->addWidget(dataFolder_);
    layout->addLayout(buttons);
    // The size is fixed and at least 360 pixels wide; applyMode runs last because it shows and
    // hides widgets that must already exist.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    applyMode();
}

// Three parts, where the family line has two: with version 2, 1, 3 this gives "v2.1.3" after the
// name.
QString frmsplash::versionLine() {
    return QStringLiteral("Quorvex v%1.%2.%3")
        .arg(QUORVEX_VERSION_MAJOR)
        .arg(QUORVEX_VERSION_MINOR)
        .arg(QUORVEX_VERSION_PATCH);
}

QString frmsplash::versionLine(const QString& product) {
    return QStringLiteral("%1 v%2.%3")
        .arg(product)
        .arg(QUORVEX_VERSION_MAJOR)
        .arg(QUORVEX_VERSION_MINOR);
}

void frmsplash::setVersionLine(const QString& text) {
    version_->setText(text);
}

QString frmsplash::webAddress() {
    return QStringLiteral(QUORVEX_WEB_ADDRESS);
}

void frmsplash::setDataFolder(const QString& folder) {
    dataFolder_->setText(QStringLiteral("Data folder: %1").arg(QDir::toNativeSeparators(folder)));
    // applyMode runs after the text is set because the label shows only when it has text, and the
    // size is fixed again because the wrapped label can add height.
    applyMode();
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void frmsplash::setUrlOpener(std::function<void(const QString&)> opener) {
    urlOpener() = std::move(opener);
}

void frmsplash::setShowAsSplash(bool splash) {
    showAsSplash_ = splash;
    applyMode();
}

void frmsplash::applyMode() {
    // As a splash it is a bare picture with no window buttons; as the about box a small dialog
    // that can only be closed. Both stay on top.
    const bool shown = isVisible();
    // Setting window flags hides a visible widget, so its visibility is noted first and restored
    // just after.
    setWindowFlags(showAsSplash_ ? Qt::SplashScreen | Qt::WindowStaysOnTopHint
                                 : Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                                       Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (shown)
        show();
    // As the about box it answers Enter and Escape as every window does; a splash takes no keys,
    // since the start-up it belongs to closes it.
    if (!showAsSplash_ && !keysRouted_) {
        RouteWindowKeys(this);
        keysRouted_ = true;
    }
    exit_->setVisible(!showAsSplash_);
    web_->setVisible(!showAsSplash_);
    progress_->setVisible(showAsSplash_);
    dataFolder_->setVisible(!showAsSplash_ && !dataFolder_->text().isEmpty());
}

void frmsplash::setProgress(const QString& text) {
    progress_->setText(text);
    // repaint paints at once, so the line is seen even while start-up work keeps the event loop
    // from running.
    progress_->repaint();
}

QString frmsplash::progress() const {
    return progress_->text();
}

void frmsplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeOnScreen();
}

void frmsplash::placeOnScreen() {
    // Before it is shown a widget may have no screen, so the primary screen is used; with no
    // screen at all the window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // 500 twips turned into pixels: at 15 twips a pixel that is 33. On a 1080-pixel screen a
    // 300-pixel window then has its top at 390 less 33, which is 357.
    const int raise = int(500 / twipsPerPixel());
    // Never above the top of the screen's usable part, however small the screen.
    const QRect usable = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2,
         std::max(usable.top(), area.y() + (area.height() - height()) / 2 - raise));
}

StartupSplash::StartupSplash(std::function<void(const QString&)> onProgress,
                             const QString& versionLine)
    : splash_(new frmsplash), onProgress_(std::move(onProgress)) {
    if (!versionLine.isEmpty())
        splash_->setVersionLine(versionLine);
    splash_->setShowAsSplash(true);
    splash_->show();
    splash_->repaint();
}

StartupSplash::~StartupSplash() {
    // The QPointer is null once the window has already been destroyed, and then both the close and
    // the delete do nothing.
    if (splash_)
        splash_->close();
    delete splash_;
}

void StartupSplash::progress(const QString& text) {
    if (splash_)
        splash_->setProgress(text);
    // The callback hears every step, even after the splash has gone.
    if (onProgress_)
        onProgress_(text);
}

// Only hidden, so later progress still updates it and it can be shown again.
void StartupSplash::hide() {
    if (splash_)
        splash_->hide();
}
