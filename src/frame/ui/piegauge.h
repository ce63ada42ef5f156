#pragma once

#include <QColor>
#include <QWidget>

// A pie-shaped progress gauge with its percentage in the middle; it repaints at once
// whenever its progress changes.
class PieGauge : public QWidget
{
    Q_OBJECT

public:
    explicit PieGauge(QWidget *parent = nullptr);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    int progress() const { return m_progress; }
    void setRange(int minValue, int maxValue);
    // Kept inside the range.
    void setProgress(int progress);
    void addProgress(int step) { setProgress(m_progress + step); }
    // 0..100, rounded down.
    int percentDone() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minValue = 0;
    int m_maxValue = 100;
    int m_progress = 0;
};
