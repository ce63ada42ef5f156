#include "tformfindpurchaser.h"

#include "fieldevents.h"
#include "tformpurchaser.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <masterdata/masterlists.h>
#include <masterdata/purchaser.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Column
{
    const char *field;
    const char *title;
    int width;
};
const Column columns[] = {{"IDENT", "Identyfikator", 80},   {"NAZWISKO", "Imię i nazwisko", 150},
                          {"FIRMA", "Firma ", 178},         {"NIP", "NIP ", 100},
                          {"MIEJSCOWOSC", "Miejscowość", 100}, {"ULICA", "Ulica", 120},
                          {"TELEFON", "Telefon", 100}};

} // namespace

QString purchaserSearchStatus(int count, const QString &phrase)
{
    if (count == 0)
        return QStringLiteral("Brak nabywców z poszukiwaną frazą: \"%1\"").arg(phrase);
    if (count == 1)
        return QStringLiteral("Znaleziono 1 nabywcę.");
    return QStringLiteral("Znaleziono %1 nabywców.").arg(count);
}

TFormFindPurchaser::TFormFindPurchaser(QWidget *owner, IColors *colors,
                                       IConfiguration *configuration, IPostCodes *postCodes,
                                       ListQuery *list, PurchaserSearch search,
                                       std::function<void(const QString &)> load)
    : QDialog(owner),
      m_colors(colors),
      m_configuration(configuration),
      m_postCodes(postCodes),
      m_list(list),
      m_search(std::move(search)),
      m_load(std::move(load))
{
    setWindowTitle(QStringLiteral("Szukaj nabywcy"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(844, 382);

    dbgrdResult = new QTableView(this);
    dbgrdResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdResult->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdResult->setTabKeyNavigation(false);
    dbgrdResult->horizontalHeader()->setStyleSheet(QStringLiteral("color: rgb(58, 87, 183);"));
    dbgrdResult->setModel(m_list);
    edtFind = new QLineEdit(this);
    btnRefresh = new QToolButton(this);
    btnRefresh->setText(QStringLiteral("×"));
    btnRefresh->setToolTip(QStringLiteral("Wyczyść pole \"Szukaj\""));
    btnRefresh->setFixedSize(23, 23);
    btnRefresh->setFocusPolicy(Qt::NoFocus);
    btnEdit = new QPushButton(QStringLiteral("Edytuj"), this);
    btnLoad = new QPushButton(QStringLiteral("Wczytaj"), this);
    btnClose = new QPushButton(QStringLiteral("Anuluj"), this);
    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(edtFind, 1);
    findRow->addWidget(btnRefresh);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnEdit, btnLoad, btnClose}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(120, 30);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbgrdResult, 1);
    layout->addWidget(new QLabel(QStringLiteral("Szukaj: "), this));
    layout->addLayout(findRow);
    layout->addLayout(buttons);
    layout->addWidget(statusBar);

    auto *events = new FieldEvents(this);
    events->highlight(edtFind, m_colors);
    for (QWidget *watched : QList<QWidget *>{edtFind, dbgrdResult})
        watched->installEventFilter(this);
    connect(btnRefresh, &QToolButton::clicked, this, [this] {
        edtFind->clear();
        this->search();
    });
    connect(dbgrdResult, &QTableView::doubleClicked, this, &TFormFindPurchaser::btnLoadClick);
    connect(btnLoad, &QPushButton::clicked, this, &TFormFindPurchaser::btnLoadClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFormFindPurchaser::btnEditClick);
    connect(btnClose, &QPushButton::clicked, this, &TFormFindPurchaser::btnCloseClick);
}

void TFormFindPurchaser::search()
{
    const int count = m_search && m_list ? m_search(m_list, edtFind->text()) : 0;
    if (m_list) {
        for (int i = 0; i < m_list->columnCount(); ++i)
            dbgrdResult->setColumnHidden(i, true);
        for (const Column &column : columns) {
            const int index = m_list->columnOf(QLatin1String(column.field));
            if (index < 0)
                continue;
            dbgrdResult->setColumnHidden(index, false);
            m_list->setHeaderData(index, Qt::Horizontal, QString::fromUtf8(column.title));
            dbgrdResult->setColumnWidth(index, column.width);
        }
        if (m_list->rowCount() > 0)
            dbgrdResult->selectRow(0);
    }
    statusBar->showMessage(purchaserSearchStatus(count, edtFind->text()));
    statusBar->repaint();
}

QString TFormFindPurchaser::statusText() const
{
    return statusBar->currentMessage();
}

QString TFormFindPurchaser::currentIdent() const
{
    if (!m_list)
        return QString();
    const int row = dbgrdResult->currentIndex().isValid() ? dbgrdResult->currentIndex().row() : 0;
    return row < m_list->rowCount() ? m_list->value(row, QStringLiteral("IDENT")).toString()
                                    : QString();
}

void TFormFindPurchaser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edtFind->clear();
    search();
    edtFind->setFocus(Qt::OtherFocusReason);
}

void TFormFindPurchaser::btnLoadClick()
{
    if (!m_load)
        return;
    m_load(currentIdent());
    reject();
}

void TFormFindPurchaser::btnEditClick()
{
    QString ident = currentIdent();
    if (!showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident))
        return;
    search();
    m_edited = true;
}

void TFormFindPurchaser::btnCloseClick()
{
    if (m_edited)
        accept();
    else
        reject();
}

void TFormFindPurchaser::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnLoadClick();
        return;
    case Qt::Key_Escape:
        btnCloseClick();
        return;
    case Qt::Key_F4:
        btnEditClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFormFindPurchaser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
                || key == Qt::Key_F4) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    if (watched == edtFind && event->type() == QEvent::KeyRelease)
        search();
    return QDialog::eventFilter(watched, event);
}

bool showFindPurchaserDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, std::function<void(const QString &)> load)
{
    TFormFindPurchaser form(owner, colors, configuration, postCodes,
                            getQuery(MasterLists::Purchasers), Purchaser::find, std::move(load));
    return form.exec() == QDialog::Accepted;
}
