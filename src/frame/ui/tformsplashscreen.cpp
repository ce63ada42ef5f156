/*
 * Shows a start-up window with one of six drawn pictures, a round progress gauge and an optional
 * notice near the bottom. The constructor creates all the pictures hidden, stacked at the same
 * place, and selectPicture shows the one for the edition. Afterwards the caller drives the window
 * through stepProgress and showNotice, while notice and shownPicture report what is on display.
 */
#include "tformsplashscreen.h"

#include "piegauge.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

static const QSize s_size(480, 514);

TFormSplashScreen::TFormSplashScreen(QWidget *owner, int edition)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplashScreen"));
    setFixedSize(s_size);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The automatic background fill uses the Window role, so the button colour is copied into it.
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    SplashImage = addPicture(QStringLiteral("SplashImage"), QStringLiteral("Selvantor"),
                             QColor(90, 90, 110));
    imgKortumZenwick = addPicture(QStringLiteral("imgKortumZenwick"),
                                  QStringLiteral("Kortum Zenwick"), QColor(58, 87, 183));
    imgTarnovelZenwick = addPicture(QStringLiteral("imgTarnovelZenwick"),
                                    QStringLiteral("Tarnovel Zenwick"), QColor(46, 125, 50));
    imgMelvadiZenwick = addPicture(QStringLiteral("imgMelvadiZenwick"),
                                   QStringLiteral("Melvadi Zenwick"), QColor(173, 80, 40));
    imgQuenlar = addPicture(QStringLiteral("imgQuenlar"), QStringLiteral("Quenlar"),
                            QColor(110, 60, 150));
    imgPelgrin = addPicture(QStringLiteral("imgPelgrin"), QStringLiteral("Pelgrin Ostrav"),
                            QColor(30, 120, 130));

    ProgressBar = new PieGauge(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(410, 0, 70, 70);
    // Five single steps from stepProgress cover the whole range.
    ProgressBar->setRange(0, 5);
    ProgressBar->setProgress(0);
    ProgressBar->raise();

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 90);"));
    m_notice->hide();

    // The picture is chosen before centring, because edition 4 changes the window's size and the
    // position is worked out from it.
    selectPicture(edition);
    // Without a primary screen the window is simply not moved.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The pictures are drawn here: a gradient with the edition's name.
QLabel *TFormSplashScreen::addPicture(const QString &name, const QString &title,
                                      const QColor &color)
{
    // A new QPixmap has undefined contents; the gradient below covers every pixel of it.
    QPixmap picture(s_size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, s_size.height());
    gradient.setColorAt(0, color.lighter(160));
    gradient.setColorAt(1, color);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(38);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 200, s_size.width(), 60), Qt::AlignCenter, title);
    // Painting has to end before the pixmap is handed to the label, as pixmaps share their data
    // when copied.
    painter.end();

    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(0, 0, s_size.width(), s_size.height());
    label->setScaledContents(true);
    label->setPixmap(picture);
    label->hide();
    return label;
}

void TFormSplashScreen::selectPicture(int edition)
{
    QLabel *const pictures[] = {SplashImage, imgKortumZenwick, imgTarnovelZenwick,
                                imgMelvadiZenwick, imgQuenlar, imgPelgrin};
    // Editions 1 to 5 are used directly as the index; anything else, such as 0 or 7, falls back to
    // the first picture. The order of the array is therefore part of the meaning of the edition
    // number. Nothing here hides a picture shown earlier, so a second call with another edition
    // would leave two shown.
    const int index = edition >= 1 && edition <= 5 ? edition : 0;
    pictures[index]->show();
    if (edition == 4) {
        setFixedSize(640, 480);
        // This window is 160 pixels wider, so the gauge moves right from its usual place at 410.
        ProgressBar->move(500, 5);
    }
}

void TFormSplashScreen::stepProgress()
{
    ProgressBar->addProgress(1);
}

void TFormSplashScreen::showNotice(const QString &text)
{
    m_notice->setText(text);
    // The wrapped height is measured 20 pixels narrower than the label, leaving some room at the
    // sides. For a text 40 high in a window 514 high, the label starts at 444 and is 60 high, so
    // it ends 10 pixels above the bottom edge.
    const int height = m_notice->heightForWidth(width() - 20);
    m_notice->setGeometry(0, this->height() - height - 30, width(), height + 20);
    m_notice->setVisible(!text.isEmpty());
    m_notice->raise();
}

QString TFormSplashScreen::notice() const
{
    // isVisible also requires the window itself to be on screen, so a notice set before the splash
    // is shown is reported as an empty string until then.
    return m_notice->isVisible() ? m_notice->text() : QString();
}

QLabel *TFormSplashScreen::shownPicture() const
{
    for (QLabel *picture : {SplashImage, imgKortumZenwick, imgTarnovelZenwick,
                            imgMelvadiZenwick, imgQuenlar, imgPelgrin}) {
        // isHidden looks only at the label's own state, so the chosen picture is found even before
        // the window is shown.
        if (!picture->isHidden())
            return picture;
    }
    return nullptr;
}
