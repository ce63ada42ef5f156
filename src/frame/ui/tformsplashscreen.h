#pragma once

#include <QWidget>

class PieGauge;
class QLabel;

// The window shown while the program starts: the edition's picture and a five-step
// gauge that the run sequence advances.
class TFormSplashScreen : public QWidget
{
    Q_OBJECT

public:
    TFormSplashScreen(QWidget *owner, int edition);

    // Shows the edition's picture (1..5); any other number shows the general one.
    void selectPicture(int edition);
    void stepProgress();
    // A line under the picture saying what takes long now ("" hides it).
    void showNotice(const QString &text);
    QString notice() const;

    PieGauge *progressBar() const { return ProgressBar; }
    // The picture that is shown, or nullptr.
    QLabel *shownPicture() const;

private:
    QLabel *addPicture(const QString &name, const QString &title, const QColor &color);

    QLabel *SplashImage = nullptr;
    QLabel *imgKortumZenwick = nullptr;
    QLabel *imgTarnovelZenwick = nullptr;
    QLabel *imgMelvadiZenwick = nullptr;
    QLabel *imgQuenlar = nullptr;
    QLabel *imgPelgrin = nullptr;
    PieGauge *ProgressBar = nullptr;
    QLabel *m_notice = nullptr;
};
