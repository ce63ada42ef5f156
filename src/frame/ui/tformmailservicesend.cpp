/*
 * Builds a fixed-size, frameless window with a bold label above a bar; it has no buttons or slots
 * of its own, so the code that shows it also takes it down.
 */
#include "tformmailservicesend.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFormMailServiceSend::TFormMailServiceSend(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Mail"));
    setFixedSize(400, 109);
    auto *label = new QLabel(QStringLiteral("Trwa wysyłanie"), this);
    label->setObjectName(QStringLiteral("lblSending"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    auto *bar = new QProgressBar(this);
    // Equal bounds put QProgressBar in its busy state, so no value has to be set.
    bar->setRange(0, 0); // marquee
    bar->setTextVisible(false);
    bar->setStyleSheet(QStringLiteral(
            "QProgressBar { background: white; } QProgressBar::chunk { background: lime; }"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
}
