#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class IIniFile;
class ISettings;
class IdocumentItems;
class Purchaser;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Vendor;
class signature;
class wydanie;

// "Specyfikacja towarowa": the goods issue of one stored invoice. It lists the
// invoice's lines not issued yet, all ticked; the user unticks what stays,
// chooses title, date, prices and a remark, and previews, prints or writes
// the PDF. A print that succeeded, and every PDF request, marks the ticked
// lines issued in the invoice; a preview marks nothing. Closing remembers the
// remark ("WzNotes") and the title and prices of the last output.
class TFormWydanie : public QDialog
{
    Q_OBJECT

public:
    // The item list, signature and parties stay the caller's; the list's kind
    // descriptor tells an advance invoice (6) from any other (0).
    TFormWydanie(QWidget *owner, const QDate &invoiceDate, const QString &invoiceNumber,
                 signature *sign, IdocumentItems *items, Purchaser *buyer, Vendor *seller,
                 ISettings *settings, IIniFile *ini, int edition);
    ~TFormWydanie() override;

    wydanie &document() const { return *m_document; }
    // Output in mode (0 preview, 1 print, 2 PDF) with the window's choices.
    bool outputDocument(int mode);
    void showAllLines();
    void tickAll(bool ticked);

    QLineEdit *edtNumer;
    QComboBox *cbbNaglowek;
    QDateEdit *dtDataDoFaktury;
    QLineEdit *edtFirmaNabywcy;
    QCheckBox *checkCeny;
    QLabel *lblWybraneTowary;
    QPushButton *btnPokazTowary;
    QPushButton *btnZaznacz;
    QPushButton *btnOdznacz;
    QTableWidget *dbgrdPozycjeWydanie;
    QCheckBox *checkBoxUwagi;
    QPlainTextEdit *edtUwagi;
    QPushButton *btnPodglad;
    QPushButton *btnDrukuj;
    QPushButton *btnPDF;
    QPushButton *btnAnuluj;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void reload(bool all);
    void fillGrid();
    void lineTicked(int row, int column);

    std::unique_ptr<wydanie> m_document;
    ISettings *m_settings;
    IIniFile *m_ini;
    bool m_shown = false;
    bool m_closed = false;
};

// What the goods-issue window needs of the document it is opened for.
struct GoodsIssueSource
{
    QString number;
    int kind = 0;           // 6 for an advance invoice (FAKTURY_ZAL), else 0 (FAKTURY)
    QDate issueDate;
    QString sellerIdent;
    QString purchaserIdent;
    QString issuer;         // IN_SPRZED
    QString receiver;       // IN_NAB
    QString basis;          // LICZOD
    QString currency;       // WALUTA
};

// The stored invoice numbered number, from FAKTURY (kind 6: FAKTURY_ZAL);
// false when it is not stored.
bool readGoodsIssueSource(const QString &number, int kind, GoodsIssueSource *source);
// Opens the goods-issue window modally for the document: its seller and
// purchaser must load (with their messages), else nothing opens. False when
// the window did not open.
bool showGoodsIssueWindow(QWidget *owner, const GoodsIssueSource &source, ISettings *settings,
                          IIniFile *ini, int edition);
