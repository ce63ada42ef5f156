/*
 * Lets the user compose a numbering format from token lists and optional texts and passes the
 * result to a save function supplied by the caller. The controls are the source of truth:
 * refreshPreview rebuilds the format from them, writes it straight into the caller's string and
 * shows a sample number. Opening an existing format goes the other way, through parseFormat, which
 * sets the controls. The caller's strings are held by reference, so they must outlive the dialog
 * and may change even when it is cancelled.
 */
#include "tformnumerationgenerator.h"

#include <documents/numerationformat.h>
#include <frame/messages.h>
#include <frame/numbertemplates.h>
#include <frame/textconversions.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/ui/fieldevents.h>
#include <platform/clock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_previousIdent is a separate copy because m_ident refers to the caller's string and is
// overwritten on OK; the save operation needs both names to recognise a rename.
TFormNumerationGenerator::TFormNumerationGenerator(QWidget *owner, QString &format,
                                                   QString &ident, NumerationSaveOperation save,
                                                   IColors *colors)
    : QDialog(owner),
      m_format(format),
      m_ident(ident),
      m_previousIdent(ident),
      m_save(std::move(save)),
      m_colors(colors),
      m_events(new FieldEvents(this))
{
    buildControls();
    edtIdent->setText(ident);
    parseFormat(format);
}

void TFormNumerationGenerator::buildControls()
{
    setWindowTitle(QStringLiteral("Numeracja dokumentów"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    lblName = new QLabel(QStringLiteral("Numeracja dokumentów"), this);
    QFont titleFont = lblName->font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    lblName->setFont(titleFont);

    gbIdent = new QGroupBox(QStringLiteral(" Identyfikator"), this);
    edtIdent = new QLineEdit(gbIdent);
    edtIdent->setMaxLength(30);
    auto *identLayout = new QVBoxLayout(gbIdent);
    identLayout->addWidget(edtIdent);

    // These defaults (NN, MM, YYYY, month on) are what remains when the dialog is opened with an
    // empty format.
    cbbNumber = new QComboBox(this);
    cbbNumber->addItems({"N", "NN", "NNN", "NNNN"});
    cbbNumber->setCurrentIndex(1);
    chkMonth = new QCheckBox(QStringLiteral("Miesiąc"), this);
    chkMonth->setChecked(true);
    chkMonth->setToolTip(QStringLiteral("Zgodnie z nowymi przepisami, od 1 stycznia 2013 roku "
                                        "napisu tego nie należy umieszczać na dokumentach"));
    cbbMonth = new QComboBox(this);
    cbbMonth->addItems({"M", "MM", "MMM", "MMMM"});
    cbbMonth->setCurrentIndex(1);
    cbbYear = new QComboBox(this);
    cbbYear->addItems({"YY", "YYYY"});
    cbbYear->setCurrentIndex(1);

    auto *tokens = new QGridLayout;
    tokens->addWidget(new QLabel(QStringLiteral("Numer"), this), 0, 0);
    tokens->addWidget(chkMonth, 0, 1);
    tokens->addWidget(new QLabel(QStringLiteral("Rok"), this), 0, 2);
    tokens->addWidget(cbbNumber, 1, 0);
    tokens->addWidget(cbbMonth, 1, 1);
    tokens->addWidget(cbbYear, 1, 2);

    // The check box is placed by hand over the group's title, whose leading spaces leave room for
    // it, and is not part of the layout. The edit starts disabled and is enabled by the toggled
    // handlers below.
    auto makeGroup = [this](const QString &title, QCheckBox *&check, QLineEdit *&edit) {
        auto *group = new QGroupBox(title, this);
        check = new QCheckBox(group);
        check->move(8, 0);
        edit = new QLineEdit(group);
        edit->setEnabled(false);
        auto *layout = new QVBoxLayout(group);
        layout->addWidget(edit);
        return group;
    };
    grbPrefiks = makeGroup(QStringLiteral("      Prefiks"), chkPrefix, edtPrefix);
    grbSufiks = makeGroup(QStringLiteral("      Sufiks"), chkSufiks, edtSufix);
    auto *groups = new QHBoxLayout;
    groups->addWidget(grbPrefiks);
    groups->addWidget(grbSufiks);

    edtPreview = new QLineEdit(this);
    edtPreview->setEnabled(false);
    auto *preview = new QHBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("Podgląd: "), this));
    preview->addWidget(edtPreview, 1);

    btnOK = new QPushButton(QStringLiteral("Zastosuj"), this);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOK, btnCancel}) {
        button->setAutoDefault(false);
        button->setMinimumSize(100, 28);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(gbIdent);
    layout->addLayout(tokens);
    layout->addLayout(groups);
    layout->addLayout(preview);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated reports only the user's choice, whereas toggled also fires when parseFormat
    // changes a box. Typing in the prefix or suffix is not connected; the preview catches up when
    // the field is left.
    for (QComboBox *combo : {cbbNumber, cbbMonth, cbbYear})
        connect(combo, &QComboBox::activated, this, &TFormNumerationGenerator::refreshPreview);
    connect(chkMonth, &QCheckBox::toggled, this, [this](bool on) {
        cbbMonth->setEnabled(on);
        refreshPreview();
    });
    connect(chkPrefix, &QCheckBox::toggled, this, [this](bool on) {
        edtPrefix->setEnabled(on);
        refreshPreview();
    });
    connect(chkSufiks, &QCheckBox::toggled, this, [this](bool on) {
        edtSufix->setEnabled(on);
        refreshPreview();
    });
    m_events->highlight(edtIdent, m_colors);
    m_events->highlight(edtPrefix, m_colors);
    m_events->highlight(edtSufix, m_colors);
    m_events->onExit(edtPrefix, [this] { edtPrefixExit(); });
    m_events->onExit(edtSufix, [this] { edtSufixExit(); });
    connect(btnOK, &QPushButton::clicked, this, &TFormNumerationGenerator::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNumerationGenerator::parseFormat(const QString &format)
{
    if (format.isEmpty())
        return;
    // The format must be taken apart before any control is set. The parameter is the same string
    // as m_format, and the toggled handlers fired below overwrite it with half-finished formats
    // until the last refreshPreview.
    const NumerationFormatParts parts = parseNumerationFormat(format);
    // The lists are not editable, so setCurrentText selects a matching entry; a token that is not
    // in the list leaves the current choice in place.
    cbbNumber->setCurrentText(parts.number);
    cbbMonth->setCurrentText(parts.month);
    cbbYear->setCurrentText(parts.year);
    chkMonth->setChecked(parts.monthOn);
    cbbMonth->setEnabled(parts.monthOn);
    edtPrefix->setText(parts.prefix);
    chkPrefix->setChecked(parts.prefixOn);
    edtSufix->setText(parts.suffix);
    chkSufiks->setChecked(parts.suffixOn);
    refreshPreview();
}

QString TFormNumerationGenerator::builtFormat() const
{
    NumerationFormatParts parts;
    // The text of a switched-off prefix or suffix is passed along together with its off flag, so
    // it can stay in the field while the user tries the format without it.
    parts.number = cbbNumber->currentText();
    parts.monthOn = chkMonth->isChecked();
    parts.month = cbbMonth->currentText();
    parts.year = cbbYear->currentText();
    parts.prefixOn = chkPrefix->isChecked();
    parts.prefix = edtPrefix->text();
    parts.suffixOn = chkSufiks->isChecked();
    parts.suffix = edtSufix->text();
    return buildNumerationFormat(parts);
}

void TFormNumerationGenerator::refreshPreview()
{
    // Changes the caller's string at once, not only on OK. The sample number is built with counter
    // 1 and today's date.
    m_format = builtFormat();
    edtPreview->setText(expandNumberTemplate(1, currentDate(), m_format));
}

void TFormNumerationGenerator::showEvent(QShowEvent *event)
{
    // Gives the first preview when the format was empty and parseFormat returned early.
    refreshPreview();
    QDialog::showEvent(event);
}

// A hash starts a token such as #N or #MM, so the literal parts must not contain one. The message
// appears only when something was removed, while the preview is refreshed in either case.
void TFormNumerationGenerator::cleanEdit(QLineEdit *edit)
{
    const QString cleaned = removeHashes(edit->text());
    if (cleaned != edit->text()) {
        edit->setText(cleaned);
        showMessage(47);
    }
    refreshPreview();
}

void TFormNumerationGenerator::edtPrefixExit()
{
    cleanEdit(edtPrefix);
}

void TFormNumerationGenerator::edtSufixExit()
{
    cleanEdit(edtSufix);
}

void TFormNumerationGenerator::btnOKClick()
{
    edtIdent->setText(trimText(edtIdent->text()));
    if (!requireEditText(edtIdent, 44))
        return;
    // Both leave handlers run here as well, so m_format is final even if the field being edited
    // has not lost the focus.
    edtPrefixExit();
    edtSufixExit();
    // Written before saving, so after a refused save the caller's identifier already holds the new
    // text while m_previousIdent still has the old one. With no save function set, the dialog
    // cannot close with OK.
    m_ident = edtIdent->text();
    if (m_save && m_save(m_ident, m_format, m_previousIdent))
        accept();
}

bool showNumerationGenerator(QWidget *owner, IColors *colors, NumerationSaveOperation save,
                             QString &ident, QString &format)
{
    TFormNumerationGenerator form(owner, format, ident, std::move(save), colors);
    return form.exec() == QDialog::Accepted;
}
