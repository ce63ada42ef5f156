/*
 * Asks for a period, a company and an optional other party, then prepares the VAT register for
 * them. The kind given to the constructor picks purchases or sales, which changes the title and
 * swaps the two party labels. Choosing a period sets both dates, while editing one date by hand
 * moves the other only when they would cross. The chosen period is kept in the ini file by
 * cancel(), and the next window starts from it.
 */
#include "tformrejestr.h"

#include "dialogparts.h"

#include <auxdocs/rejestr.h>
#include <frame/inifile.h>
#include <frame/ui/colors.h>
#include <frame/logging.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/choicelist.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/fieldevents.h>
#include <masterdata/vendor.h>
#include <registers/ui/registerperiod.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString s_section = QStringLiteral("Register");
const QString s_periodKey = QStringLiteral("Period");
// Serves both as the default for a missing setting and as the replacement for one out of range, so
// it must remain a valid index into RegisterPeriod::periodNames().
const int s_allPeriods = 10; // "Wszystkie"

QComboBox *namedCombo(QComboBox *combo, const char *name)
{
    combo->setObjectName(QLatin1String(name));
    return combo;
}

QLabel *namedLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Kind 1 means purchases and any other value sales. The ini file may be null, in which case the
// period is neither read nor stored; otherwise it must outlive the window, which uses it again in
// cancel().
TFormRejestr::TFormRejestr(QWidget *owner, int kind, IIniFile *iniFile)
    : QDialog(owner)
    , m_kind(kind)
    , m_iniFile(iniFile)
{
    const bool purchases = kind == 1;
    setObjectName(QStringLiteral("FormRejestr"));
    setWindowTitle(purchases ? QStringLiteral("Rejestr zakupów")
                             : QStringLiteral("Rejestr sprzedaży"));
    cbbOkres = namedCombo(new QComboBox(this), "cbbOkres");
    cbbOkres->addItems(RegisterPeriod::periodNames());
    cbbOkres->setMaxVisibleItems(12);
    dtpOd = datePicker("dtpOd", this);
    dtpDo = datePicker("dtpDo", this);
    lblFirma = namedLabel(purchases ? QStringLiteral("Nabywca") : QStringLiteral("Sprzedawca"),
                          "lblFirma", this);
    cbbFirma = namedCombo(new QComboBox(this), "cbbFirma");
    lblKontrahent = namedLabel(purchases ? QStringLiteral("Sprzedawca")
                                         : QStringLiteral("Nabywca"),
                               "lblKontrahent", this);
    cbbKontrahent = namedCombo(new ChoiceCombo(this), "cbbKontrahent");
    cbbKontrahent->setEditable(true);
    // A typed name is used as it stands and not added to the list.
    cbbKontrahent->setInsertPolicy(QComboBox::NoInsert);
    m_parties = installChoiceModel(cbbKontrahent);
    btnGeneruj = dialogButton("btnGeneruj", QStringLiteral("Rejestr"), this);
    btnAnuluj = dialogButton("btnAnuluj", QStringLiteral("Anuluj"), this);
    for (QComboBox *combo : {cbbFirma, cbbKontrahent})
        combo->setMinimumWidth(220);

    auto *fields = new QGridLayout;
    fields->addWidget(namedLabel(QStringLiteral("okres"), "lblOkres", this), 0, 0);
    fields->addWidget(cbbOkres, 0, 1, 1, 3);
    fields->addWidget(namedLabel(QStringLiteral("od"), "lblOd", this), 1, 0);
    fields->addWidget(dtpOd, 1, 1);
    fields->addWidget(namedLabel(QStringLiteral("do"), "lblDo", this), 1, 2);
    fields->addWidget(dtpDo, 1, 3);
    fields->addWidget(lblFirma, 2, 0);
    fields->addWidget(cbbFirma, 2, 1, 1, 3);
    auto *party = new QVBoxLayout;
    party->setSpacing(0);
    party->addWidget(lblKontrahent);
    party->addWidget(namedLabel(QStringLiteral("(opcjonalnie)"), "lblOpcjonalnie", this));
    fields->addLayout(party, 3, 0);
    fields->addWidget(cbbKontrahent, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGeneruj);
    buttons->addWidget(btnAnuluj);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The tab order follows the layout: period, dates, company, party, buttons.
    setTabOrder(cbbOkres, dtpOd);
    // Each call places its second widget right after its first, so the calls form a chain and must
    // stay in this sequence.
    setTabOrder(dtpOd, dtpDo);
    setTabOrder(dtpDo, cbbFirma);
    setTabOrder(cbbFirma, cbbKontrahent);
    setTabOrder(cbbKontrahent, btnGeneruj);
    setTabOrder(btnGeneruj, btnAnuluj);

    const int period =
        m_iniFile ? m_iniFile->getInt(s_section, s_periodKey, s_allPeriods) : s_allPeriods;
    // A stored -1, or an index past the last name, falls back to s_allPeriods instead of leaving
    // the box without a choice.
    cbbOkres->setCurrentIndex(period >= 0 && period < cbbOkres->count() ? period : s_allPeriods);
    // Called by hand because activated is emitted only for a choice by the user, and the
    // connections are made further down anyway.
    periodChosen();
    {
        ComboChoiceList companies(cbbFirma);
        Vendor::fillComboBox(companies, false);
    }
    showChoiceItems(cbbKontrahent, m_parties,
                    LazyIdentList::withLeadingEmpty(
                        Purchaser::identList(QStringLiteral("-- wszyscy --"))),
                    QString());
    // Taken after the lists are filled, so the fixed size allows for their contents.
    setFixedSize(sizeHint());
    auto *events = new FieldEvents(this);
    for (QComboBox *field : {cbbOkres, cbbFirma, cbbKontrahent})
        events->highlight(field, getColors());

    // activated also fires when the same period is picked again, which brings its dates back after
    // they were edited by hand.
    connect(cbbOkres, &QComboBox::activated, this, &TFormRejestr::periodChosen);
    connect(dtpOd, &QDateEdit::dateChanged, this, &TFormRejestr::fromChanged);
    connect(dtpDo, &QDateEdit::dateChanged, this, &TFormRejestr::toChanged);
    connect(btnGeneruj, &QPushButton::clicked, this, &TFormRejestr::showRegister);
    connect(btnAnuluj, &QPushButton::clicked, this, &TFormRejestr::cancel);
}

// Reads the fields afresh at each click and leaves the window open, so another register can
// follow. An exception is logged here and does not reach the Qt event loop.
void TFormRejestr::showRegister()
{
    try {
        rejestr(m_kind, dtpOd->date(), dtpDo->date(), cbbFirma->currentText(),
                cbbKontrahent->currentText())
                .prepare(0);
    } catch (const std::exception &e) {
        getLogging().error(
                QStringLiteral("BrindelCode\\forms\\Rejestr TFormRejestr::btnRejestrClick ")
                + QString::fromUtf8(e.what()));
    }
}

void TFormRejestr::cancel()
{
    // currentIndex is -1 when nothing is chosen; max stores 0 in that case.
    if (m_iniFile)
        m_iniFile->setInt(s_section, s_periodKey, std::max(0, cbbOkres->currentIndex()));
    reject();
}

void TFormRejestr::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject() alone, and the period would not be stored; going
    // through cancel() keeps it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both dates are blocked while they are set together. Otherwise fromChanged or toChanged could run
// with only one of them updated and pull the other along.
void TFormRejestr::periodChosen()
{
    const QSignalBlocker blockFrom(dtpOd);
    const QSignalBlocker blockTo(dtpDo);
    setDatePeriod(cbbOkres->currentIndex(), dtpOd, dtpDo);
}

// The two dates stay in order: the one not edited follows the edited one.
void TFormRejestr::fromChanged()
{
    // With "do" on the 10th, moving "od" to the 20th takes "do" to the 20th as well, while moving
    // it to the 5th changes nothing. Equal dates are allowed and give a single day.
    if (dtpOd->date() > dtpDo->date()) {
        const QSignalBlocker block(dtpDo);
        dtpDo->setDate(dtpOd->date());
    }
}

void TFormRejestr::toChanged()
{
    // Mirrors fromChanged: an end set before the start pulls the start back to it. The blocker
    // keeps fromChanged from running in turn.
    if (dtpDo->date() < dtpOd->date()) {
        const QSignalBlocker block(dtpOd);
        dtpOd->setDate(dtpDo->date());
    }
}

// Runs modally and returns once the window is closed, so the ini file is needed only for the
// length of this call.
void showVatRegister(QWidget *owner, int kind, IIniFile *iniFile)
{
    TFormRejestr window(owner, kind, iniFile);
    window.exec();
}
