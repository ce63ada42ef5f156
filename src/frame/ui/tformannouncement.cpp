#include "tformannouncement.h"

#include <frame/inifile.h>
#include <frame/logging.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const char s_section[] = "Komunikaty";

} // namespace

TFormAnnouncement::TFormAnnouncement(QWidget *owner, int kind)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAnnouncement"));
    setWindowTitle(QStringLiteral("Brindel Zenwick"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(433, kind == 0 ? 350 : 160);

    lblStatement = new QLabel(statement(kind), this);
    lblStatement->setObjectName(QStringLiteral("lblStatement"));
    lblStatement->setWordWrap(true);
    lblStatement->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatement->setFont(QFont(QStringLiteral("Arial"), -1));
    QFont font = lblStatement->font();
    font.setPixelSize(12);
    lblStatement->setFont(font);
    lblStatement->setContentsMargins(20, 10, 20, 7);

    chkDontShowThisAgain = new QCheckBox(QStringLiteral("Nie pokazuj tego okna ponownie"), this);
    chkDontShowThisAgain->setObjectName(QStringLiteral("chkDontShowThisAgain"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDontShowThisAgain);
    bottom->addStretch();
    bottom->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(lblStatement, 1);
    layout->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &TFormAnnouncement::btnOKClick);
}

QString TFormAnnouncement::statement(int kind)
{
    if (kind == 0) {
        const QString indent(12, QLatin1Char(' '));
        return QStringLiteral("Od 1 stycznia 2017 zmienia się sposób wystawiania dokumentów RR "
                              "w programie Brindel Zenwick.\n")
                + indent
                + QStringLiteral("Od tej pory aby wystawić dokument tego rodzaju, należy wybrać "
                                 "Sprzedawcę ze swojej bazy Nabywców,natomiast Nabywcę ze "
                                 "swojej bazy Sprzedawców. Jest to zmiana niezbędna ze względu "
                                 "na wprowadzenie obowiązku generowania JPK.\n")
                + indent
                + QStringLiteral("Dzięki temu będzie można korzystać z jednego zdefiniowanego "
                                 "sprzedawcy zarówno do wystawiania faktur sprzedażowych jak i "
                                 "zakupowych.\n")
                + indent
                + QStringLiteral("Ponadto, dokumenty te będą zapisywane w archiwum faktur "
                                 "zakupowych, dzięki czemu będą uwzględnione w rejestrze "
                                 "zakupów.\n")
                + QStringLiteral("Aby móc skorzystać z danych osób zapisanych już w Archiwum, "
                                 "można wejść do archiwum Sprzedawców/Nabywców, kliknąć prawym "
                                 "przyciskiem myszy na wybranej osobie i wybrać z listy opcję "
                                 "'Skopiuj do nabywców/sprzedawców'");
    }
    if (kind == 1)
        return QStringLiteral("Pola oznaczone jako pogrubione nie są wymagane do zapisania "
                              "sprzedawcy, jednak w przypadku ich nieuzupełnienia wygenerowanie "
                              "pliku JPK_VAT dla wystawionych przez niego faktur nie będzie "
                              "możliwe.");
    return QString();
}

QString TFormAnnouncement::iniKey(int kind)
{
    if (kind == 0)
        return QStringLiteral("NoweRR");
    if (kind == 1)
        return QStringLiteral("ZapisSprzedawcy");
    return QString();
}

void TFormAnnouncement::btnOKClick()
{
    if (chkDontShowThisAgain->isChecked())
        accept();
    else
        reject();
}

void showAnnouncement(QWidget *owner, int kind, IIniFile *iniFile)
{
    const QString key = TFormAnnouncement::iniKey(kind);
    if (!iniFile->getBool(QLatin1String(s_section), key, true))
        return;
    TFormAnnouncement form(owner, kind);
    if (form.exec() != QDialog::Accepted)
        return;
    try {
        iniFile->setBool(QLatin1String(s_section), key, false);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("CommonCode\\form\\Announcement showAnnouncement ")
                           + QString::fromUtf8(e.what()));
    }
}
