/*
 * Runs the dialog in which a seller's numbering schemes are picked, edited and stored. Choosing a
 * name in the list reads that scheme into m_loaded and spreads it over the fields; OK copies
 * m_loaded, lays the fields over the copy and saves it, so m_loaded has to belong to the name
 * shown. The format builder and the delete take effect at once, without waiting for OK, and
 * afterwards the list is refilled and the selected scheme read again. Renames made on the way are
 * collected in m_renames, so a caller can follow a scheme even after a cancel. User actions that
 * read or write schemes first check that the server answers.
 */
#include "tformnumeration.h"

#include "tformnumerationgenerator.h"

#include <database/serverroad.h>
#include <documents/numeration.h>
#include <documents/numerationformat.h>
#include <frame/amounts.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/numbertemplates.h>
#include <frame/questions.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/fieldevents.h>
#include <platform/clock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Object names for counterEdits, matched purely by position: entry i names the edit whose value
// goes to CounterFamily(i). Reordering the list would attach names to the wrong counters, and a
// shorter list would leave null pointers at its end.
const char *const counterNames[TFormNumeration::CounterCount] = {
        "edtFaktury",     "edtProforma",      "edtZakupowe",       "edtKorygujace",
        "edtZlecenie",    "edtParagon",       "edtEksportowe",     "edtWewnetrzna",
        "edtZaliczkowa",  "edtRR",            "edtNotaKorygujaca", "edtNotaKsiegowa",
        "edtKP",          "edtPKPiR",         "edtZagraniczne",    "edtUnijne",
        "edtKorygujaceRR"};

// An empty field, or a number too large for int, makes toInt fail and counts as 1, so a blank
// counter is saved as 1 and previewed as 1. A typed 0 converts properly and is returned as 0.
int counterValue(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : 1;
}

} // namespace

TFormNumeration::TFormNumeration(QWidget *owner, bool editable, const QString &sellerIdent,
                                 int editionType, IColors *colors)
    : QDialog(owner),
      m_colors(colors),
      m_events(new FieldEvents(this)),
      m_sellerIdent(sellerIdent),
      m_editable(editable)
{
    buildControls(editionType);
    // The bills edition issues no EU invoices: their shared numbering means nothing there.
    checkWspolnaNumeracjaUnijne->setVisible(editionType != 1);
    // The identifier list and OK stay enabled in read-only mode, because choosing another scheme
    // is still allowed there; btnOKClick then returns the choice without saving.
    if (!editable) {
        edtFormat->setEnabled(false);
        for (QLineEdit *edit : counterEdits)
            edit->setEnabled(false);
        checkNowaNum->setEnabled(false);
        checkWspolnaNumeracjaUnijne->setEnabled(false);
        // The builder and the delete change stored schemes at once: not outside the
        // month whose numbers may still be changed.
        btnDodajNumeracje->setEnabled(false);
        btnUsunNumeracje->setEnabled(false);
        btnModyfikujNumeracje->setEnabled(false);
        showNotice(79);
    }
}

// Builds and connects the controls without reading any scheme. The format and counters get their
// starting texts before their signals are connected, so the example stays empty until setVendor or
// a later change calls showExample.
void TFormNumeration::buildControls(int editionType)
{
    setWindowTitle(QStringLiteral("Ustawienia numeracji"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    lblSprzedawca = new QLabel(QStringLiteral("Aktualna numeracja dla sprzedawcy"), this);
    QFont bold = lblSprzedawca->font();
    bold.setBold(true);
    lblSprzedawca->setFont(bold);
    cbbIdent = new QComboBox(this);
    cbbIdent->setMinimumWidth(180);
    auto makeTool = [this](const QString &text, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        return button;
    };
    btnDodajNumeracje = makeTool(QStringLiteral("+"), QStringLiteral("Dodaj nowy format numeracji"));
    btnUsunNumeracje = makeTool(QStringLiteral("−"), QStringLiteral("Usuń wybrany format numeracji"));
    btnModyfikujNumeracje = makeTool(QStringLiteral("…"), QStringLiteral("Edytuj format numeracji"));
    edtFormat = new QLineEdit(QStringLiteral("#N/#MM/#YYYY"), this);
    edtFormat->setMaxLength(30);
    edtExample = new QLineEdit(this);
    edtExample->setEnabled(false);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Identyfikator"), this), 0, 0);
    auto *identRow = new QHBoxLayout;
    identRow->addWidget(cbbIdent, 1);
    identRow->addWidget(btnDodajNumeracje);
    identRow->addWidget(btnUsunNumeracje);
    identRow->addWidget(btnModyfikujNumeracje);
    head->addLayout(identRow, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Format"), this), 1, 0);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(edtFormat, 1);
    formatRow->addWidget(edtExample, 1);
    head->addLayout(formatRow, 1, 1);

    // An edit is made for each counter family, including those the edition does not show. Loading
    // and saving can then walk the whole array without null checks, and a hidden counter carries
    // its loaded value back unchanged.
    for (int i = 0; i < CounterCount; ++i) {
        counterEdits[i] = new QLineEdit(QStringLiteral("1"), this);
        counterEdits[i]->setObjectName(QLatin1String(counterNames[i]));
        counterEdits[i]->setFixedWidth(70);
        counterEdits[i]->hide();
        QLineEdit *edit = counterEdits[i];
        // Writing the cleaned text back fires textChanged again from inside this handler. The
        // nesting ends as soon as sanitizeNumber returns its input unchanged, which is why the
        // comparison has to stay.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
            const QString digits = sanitizeNumber(text, false);
            if (digits != text)
                edit->setText(digits);
            if (edit == counterEdits[0])
                showExample();
        });
        m_events->highlight(edit, m_colors);
    }
    auto *counters = new QGridLayout;
    QList<QLineEdit *> leftColumn;
    QList<QLineEdit *> rightColumn;
    // The edition decides which edits are shown and where. Each logical column takes two grid
    // columns, one for the label and one for the edit: column 0 uses grid columns 0 and 1, column
    // 1 uses 2 and 3. Families left out keep a null entry in m_counterLabels, so counterLabel can
    // return null.
    for (const NumerationCounterField &field : numerationCounterFields(editionType)) {
        auto *label = new QLabel(field.caption, this);
        m_counterLabels[field.counter] = label;
        QLineEdit *edit = counterEdits[field.counter];
        edit->show();
        counters->addWidget(label, field.row, field.column * 2);
        counters->addWidget(edit, field.row, field.column * 2 + 1);
        (field.column == 0 ? leftColumn : rightColumn).append(edit);
    }
    counters->setColumnMinimumWidth(2, 150);

    checkNowaNum = new QCheckBox(QStringLiteral("nowa numeracja w miesiącu"), this);
    checkWspolnaNumeracjaUnijne = new QCheckBox(
            QStringLiteral("wspólna numeracja dla faktur unijnych i podstawowych"), this);
    checkWspolnaNumeracjaUnijne->setToolTip(
            QStringLiteral("Po włączeniu tej opcji, faktury unijne bedą wykorzystywać numerację "
                           "faktur podstawowych."));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Without this, QDialog would let Enter in a line edit press one of these buttons and so close
    // or save the dialog in the middle of typing.
    for (QPushButton *button : {btnOK, btnAnuluj}) {
        button->setAutoDefault(false);
        button->setMinimumSize(110, 28);
        buttons->addWidget(button);
    }

    auto *heading = new QLabel(QStringLiteral("Aktualne numery dokumentów"), this);
    heading->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSprzedawca);
    layout->addLayout(head);
    layout->addSpacing(6);
    layout->addWidget(heading);
    layout->addLayout(counters);
    layout->addWidget(checkNowaNum);
    layout->addWidget(checkWspolnaNumeracjaUnijne);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes from the format down the left column and then down the right one. The default order
    // would follow the creation of the edits, which is family order and not their place on the
    // screen.
    QWidget *previous = edtFormat;
    for (QLineEdit *edit : leftColumn + rightColumn) {
        setTabOrder(previous, edit);
        previous = edit;
    }

    m_events->highlight(edtFormat, m_colors);
    // QComboBox::activated fires for the user's choice only, not for setCurrentIndex. Code that
    // selects a scheme itself therefore has to call cbbIdentChange afterwards.
    connect(cbbIdent, &QComboBox::activated, this, [this] {
        if (mainServerAnswersForRoad()) {
            cbbIdentChange();
            return;
        }
        // The fields still show the scheme read before: so does the list, or
        // "OK" would store them under the other scheme's name.
        const QSignalBlocker blocker(cbbIdent);
        cbbIdent->setCurrentIndex(cbbIdent->findText(m_loaded.getIdent(), Qt::MatchExactly));
    });
    connect(edtFormat, &QLineEdit::textChanged, this, &TFormNumeration::showExample);
    connect(btnDodajNumeracje, &QToolButton::clicked, this,
            &TFormNumeration::btnDodajNumeracjeClick);
    connect(btnModyfikujNumeracje, &QToolButton::clicked, this,
            &TFormNumeration::btnModyfikujNumeracjeClick);
    connect(btnUsunNumeracje, &QToolButton::clicked, this,
            &TFormNumeration::btnUsunNumeracjeClick);
    // Connected to clicked and not to toggled, so the notice appears when the user ticks the box
    // but not when loadNumeration sets it.
    connect(checkWspolnaNumeracjaUnijne, &QCheckBox::clicked, this, [](bool checked) {
        if (checked)
            showNotice(81);
    });
    connect(btnOK, &QPushButton::clicked, this, &TFormNumeration::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

QList<QLineEdit *> TFormNumeration::visibleCounterEdits() const
{
    // isHidden tells whether the edit itself was hidden, so the answer is right even before the
    // dialog is on screen, when isVisible would still be false for all of them.
    QList<QLineEdit *> edits;
    for (QLineEdit *edit : counterEdits) {
        if (!edit->isHidden())
            edits.append(edit);
    }
    return edits;
}

// Refills the list and selects the given name; a name that is not in the list gives index -1,
// which means no selection. With an empty name the selection stays as the refill left it. The
// fields are not touched here, so callers follow up with cbbIdentChange.
void TFormNumeration::fillIdents(const QString &select)
{
    cbbIdent->clear();
    ComboChoiceList schemes(cbbIdent);
    fillNumerationCombo(schemes);
    if (!select.isEmpty()) {
        const QSignalBlocker blocker(cbbIdent);
        cbbIdent->setCurrentIndex(cbbIdent->findText(select, Qt::MatchExactly));
    }
}

// Replaces the seller given to the constructor; this is the identifier that the delete passes on.
// With an empty currentIdent the list is not filled and no scheme is read.
void TFormNumeration::setVendor(const QString &sellerIdent, const QString &currentIdent)
{
    m_sellerIdent = sellerIdent;
    lblSprzedawca->setText(QStringLiteral("Aktualna numeracja dla sprzedawcy ") + sellerIdent);
    if (!currentIdent.isEmpty()) {
        fillIdents(currentIdent);
        cbbIdentChange();
    }
    showExample();
}

// Reads into a local object first, so the fields change only after a successful read. On failure
// they keep their old texts while m_loaded is emptied; that mismatch with the selected name is
// what makes btnOKClick refuse to save.
bool TFormNumeration::loadNumeration(const QString &ident)
{
    Numeration scheme;
    if (!scheme.load(ident)) {
        m_loaded = Numeration();
        return false;
    }
    m_loaded = scheme;
    edtFormat->setText(scheme.getFormat());
    // The position in counterEdits is the CounterFamily value, here and in btnOKClick. Both loops
    // rely on the same order.
    for (int i = 0; i < CounterCount; ++i)
        counterEdits[i]->setText(QString::number(scheme.counter(CounterFamily(i))));
    checkNowaNum->setChecked(scheme.isMonthlyRestart());
    checkWspolnaNumeracjaUnijne->setChecked(scheme.isSharedEuNumbering());
    return true;
}

void TFormNumeration::cbbIdentChange()
{
    loadNumeration(cbbIdent->currentText());
    showExample();
}

void TFormNumeration::showExample()
{
    edtExample->setText(expandNumberTemplate(counterValue(counterEdits[0]), currentDate(),
                                             edtFormat->text()));
}

// An empty ident means a new scheme. The builder writes into the strings it is given while the
// user is still editing, so it works on copies and a cancelled run leaves the caller's values
// alone.
void TFormNumeration::runBuilder(const QString &ident, const QString &format)
{
    if (!m_editable || !mainServerAnswersForRoad())
        return;
    QString builderIdent = ident;
    QString builderFormat = format;
    if (!showNumerationGenerator(this, m_colors, saveNumerationScheme, builderIdent,
                                 builderFormat))
        return;
    if (!ident.isEmpty() && builderIdent != ident) {
        // Keeps earlier renames pointing at the latest name. After A to B the map holds A=B;
        // renaming B to C turns that into A=C and adds B=C, so currentNameOf returns C for both A
        // and B.
        for (QString &renamed : m_renames) {
            if (renamed == ident)
                renamed = builderIdent;
        }
        m_renames.insert(ident, builderIdent);
    }
    selectNumeration(builderIdent);
}

QString TFormNumeration::currentNameOf(const QString &ident) const
{
    return m_renames.value(ident, ident);
}

void TFormNumeration::btnDodajNumeracjeClick()
{
    runBuilder(QString(), QStringLiteral("#NN/#MM/#YYYY"));
}

// Passes the format as it stands in the field, including an edit not yet saved. When the builder
// has stored the scheme, it is read again and counters typed but not saved are replaced by the
// stored ones.
void TFormNumeration::btnModyfikujNumeracjeClick()
{
    runBuilder(cbbIdent->currentText(), edtFormat->text());
}

void TFormNumeration::selectNumeration(const QString &ident)
{
    // The stored scheme is shown even when the list was empty before (a
    // seller without a scheme), so that the user sees what was added.
    fillIdents(ident);
    if (cbbIdent->currentText().isEmpty())
        return;
    cbbIdentChange();
}

void TFormNumeration::btnUsunNumeracjeClick()
{
    if (!m_editable)
        return;
    if (!requireControlText(cbbIdent, 44) || !mainServerAnswersForRoad())
        return;
    if (!Numeration::remove(cbbIdent->currentText(), m_sellerIdent))
        return;
    // No name is asked for, so whatever the refilled list selects is loaded next, and m_loaded no
    // longer describes the deleted scheme.
    fillIdents(QString());
    cbbIdentChange();
}

// Checks run from local to remote: a name, the read-only exit, the format, then the server. Each
// failure returns with the dialog open and m_chosenIdent unset.
void TFormNumeration::btnOKClick()
{
    if (!requireControlText(cbbIdent, 44))
        return;
    if (!m_editable) {
        m_chosenIdent = cbbIdent->currentText();
        accept();
        return;
    }
    switch (checkNumerationFormat(edtFormat->text(), checkNowaNum->isChecked())) {
    case NumerationFormatCheck::MonthlyWithoutMonth:
        // The box is cleared for the user but nothing is saved yet; another OK is needed to
        // confirm the changed setting.
        showNotice(76);
        checkNowaNum->setChecked(false);
        return;
    case NumerationFormatCheck::MissingCounterOrYear:
        showMessage(82);
        return;
    case NumerationFormatCheck::Valid:
        break;
    }
    if (!mainServerAnswersForRoad())
        return;
    const QString ident = cbbIdent->currentText();
    // Only what differs from the scheme as shown is written: a counter that
    // another desk's documents advanced meanwhile stays where they left it.
    if (m_loaded.getPreviousIdent() != ident) {
        // The scheme shown could not be read: nothing stands for what the
        // user saw, so nothing is written.
        showMessage(90);
        return;
    }
    // Working on a copy leaves m_loaded as it was read, so after a failed save another OK still
    // compares against the same starting point.
    Numeration scheme = m_loaded;
    scheme.setFormat(edtFormat->text());
    for (int i = 0; i < CounterCount; ++i)
        scheme.setCounter(CounterFamily(i), counterValue(counterEdits[i]));
    scheme.setMonthlyRestart(checkNowaNum->isChecked());
    scheme.setSharedEuNumbering(checkWspolnaNumeracjaUnijne->isChecked());
    if (!scheme.save())
        return;
    m_chosenIdent = ident;
    accept();
}

// Serves as the save operation of the format builder: returning false, also when question 7 is
// declined, keeps the builder open with its entries.
bool saveNumerationScheme(const QString &ident, const QString &format,
                          const QString &previousIdent)
{
    if (previousIdent.isEmpty()) {
        Numeration scheme(ident, format);
        return scheme.save();
    }
    if (!askQuestion(7))
        return false;
    // Read under the old identifier before setIdent is called, because the stored scheme is still
    // known by that name.
    Numeration scheme;
    if (!scheme.load(previousIdent))
        return false;
    scheme.setIdent(ident);
    scheme.setFormat(format);
    return scheme.save();
}
