#pragma once

#include "bank.h"
#include "party.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVariantList>

class IChoiceList;
class ListQuery;
class Purchaser;
class QImage;
struct MailServiceSenderData;

// One seller, a company of the firm in whose name documents are issued (row
// of SPRZEDAWCY): identity, persons, address, contacts, two bank accounts,
// numbering scheme, mail account and templates, logo and signature pictures
// (whole BMP files; empty for none) and print flags. Shared through
// ISmartClass.
class Vendor : public Party
{
public:
    Vendor();
    // The pictures are stored as BMP files; a null image stores none.
    Vendor(const QString &ident, const QString &numerationId, const QString &nip,
           const Address &address, const IdentityCard &identityCard, const QString &personName,
           const QString &personName2, const QString &personName3, const QString &personName4,
           const QString &company, const QString &phone, const QString &fax,
           const QString &email, const QString &regon, const QString &www,
           const QString &pesel, const QString &smtpServer, int smtpPort, const QImage &logo,
           bool logoPrinted, const QImage &signature, bool signaturePrinted,
           bool backgroundPrinted, const QString &senderName, const QString &mailSubject1,
           const QString &mailText1, const QString &mailSubject2, const QString &mailText2,
           const QString &mailSubject3, const QString &mailText3, const QString &mailSubject4,
           const QString &mailText4, bool foreignAccountAuto, const Bank &mainBank,
           const Bank &foreignBank, bool twoAccounts, const QString &defaultDocumentKind,
           const QString &note, const QString &loadedIdent);

    // Storage, on the given connection (by default the data module's main one).
    // Loading leaves the loaded identifier as it was.
    bool load(const QString &ident, bool report, const DbContext &context = DbContext::main());
    // Empties everything but the pictures.
    void clear() override;
    // Sets the LOGO or PODPIS column of the stored seller to NULL.
    static bool clearImage(const QString &ident, const QString &column,
                           const DbContext &context = DbContext::main());
    // 0 equal, 1 a printed field differs, 2 only other fields (pictures and
    // the loaded identifier take no part).
    int differs(const Vendor &other) const;
    static bool exists(const QString &ident, bool report,
                       const DbContext &context = DbContext::main());
    static bool isUsed(const QString &ident, const DbContext &context = DbContext::main());
    static bool L_locate(const QString &ident, bool partial, bool report);
    // Stores the seller `read` (as it was read before the scheme was chosen)
    // with another numbering scheme, as its editor stores a change: a field
    // another desk changed meanwhile stays, the same field is told.
    static bool setNumeration(const Vendor &read, const QString &numerationId,
                              const DbContext &context = DbContext::main());
    // "standard": the numbering scheme a first or copied seller starts with.
    static QString standardNumeration();
    // Stores the scheme "standard" ("#N/#MM/#YYYY", every counter at 1) when
    // it is missing.
    static bool ensureStandardNumeration(const DbContext &context, QString *error);
    static void setDefault(const QString &ident);
    static QString getDefault();
    // NIP, company and town all filled.
    bool hasRequiredData() const;
    // The account and template 0..3 (templates 1..4); another number leaves
    // subject and text empty.
    void fillMailSenderData(MailServiceSenderData &data, int templateNumber) const;

    const Bank *getMainBank() const { return &m_mainBank; }
    const Bank *getForeignBank() const { return &m_foreignBank; }
    QString getNumerationId() const { return m_numerationId; }
    QString getPersonName2() const { return m_personName2; }
    QString getPersonName3() const { return m_personName3; }
    QString getPersonName4() const { return m_personName4; }
    QString getSmtpServer() const { return m_smtpServer; }
    QString getSenderName() const { return m_senderName; }
    int getSmtpPort() const { return m_smtpPort; }
    QString getMailText1() const { return m_mailTexts[0]; }
    QString getMailText2() const { return m_mailTexts[1]; }
    QString getMailText3() const { return m_mailTexts[2]; }
    QString getMailText4() const { return m_mailTexts[3]; }
    QString getMailSubject1() const { return m_mailSubjects[0]; }
    QString getMailSubject2() const { return m_mailSubjects[1]; }
    QString getMailSubject3() const { return m_mailSubjects[2]; }
    QString getMailSubject4() const { return m_mailSubjects[3]; }
    QString getDefaultDocumentKind() const { return m_defaultDocumentKind; }
    QByteArray getLogo() const { return m_logo; }
    QByteArray getSignature() const { return m_signature; }
    bool isLogoPrinted() const { return m_logoPrinted; }
    bool isSignaturePrinted() const { return m_signaturePrinted; }
    bool isBackgroundPrinted() const { return m_backgroundPrinted; }
    bool isForeignAccountAuto() const { return m_foreignAccountAuto; }
    bool isTwoAccounts() const { return m_twoAccounts; }

    // Printed texts.
    QString getDocumentText(int language) const;
    QString getIssuerText() const;
    QString getDisplayName() const;
    // The foreign account when KONTOW is set and the currency is not "zł".
    Bank getBankForCurrency(const QString &currency) const;
    // (first, second) account blocks for a document in the currency.
    QPair<QString, QString> getAccountTexts(const QString &currency, bool withSwift) const;
    void fillEnvelopeSender(Envelope::Sender &sender) const;

    // Lists and pickers (vendorlists.cpp).
    // The sellers that may issue documents, with an empty first item when asked.
    static void fillComboBox(IChoiceList &combo, bool withEmpty,
                             const DbContext &context = DbContext::main());
    static void fillEmailComboBox(IChoiceList &combo, const QString &select,
                                  const DbContext &context = DbContext::main());
    // Persons 1 to 4 that are set; the previous choice or person 1 selected.
    void fillIssuersComboBox(IChoiceList &combo) const;
    static void setSortColumn(const QString &column);
    static QString getSortColumn();
    static QString searchCondition(const QString &text, QVariantList &values);
    // Reopens the seller register list (kind 8) on the first row; the row count.
    static int sort(const QString &text);
    // Deletes the seller of the list's current row, or, when documents name
    // it, flags it USUNIETY (message 75) and answers false.
    static bool remove(ListQuery *dataset, const DbContext &context = DbContext::main());
    // The same for the row a register chose (its IDENT and the values it
    // read, removed only where the row still holds them).
    static Removal removeChosen(const RowValues &chosen,
                                const DbContext &context = DbContext::main());
    // The statement sort() opens: the register's rows for the search text in
    // the register's order.
    static QString registerStatement(const QString &text, QVariantList &values);
    // Fills an empty record from the purchaser under a free identifier and
    // stores what it needs first: the "standard" numbering scheme and, for a
    // purchaser with bank data, the main account. False when those failed.
    bool copyFromPurchaser(const Purchaser &purchaser,
                           const DbContext &context = DbContext::main());
    // Where the seller's background picture lies: the data folder and
    // "bg_" + the cleaned identifier + ".bmp"; empty when that name would not
    // stay inside the data folder.
    static QString backgroundFilePath(const QString &ident);
    // The picture's path when the file exists (for a report: only with D_TLO,
    // escaped and quoted as a report text); else empty.
    QString getBackgroundPath(bool forReport) const;

    // The storage differences from purchasers (vendorversions.cpp).
    static const PartyKind &kind();

protected:
    Party *blank() const override { return new Vendor; }
    void readColumns(const QSqlRecord &row, const DbContext &context) override;
    void writeColumns(RowValues &row) const override;
    // The numbering scheme is required; "standard" is stored when missing.
    bool storeChecked(int mode, const DbContext &context) override;
    QList<std::pair<QString, NamedRow>> namedRows() const override;

private:
    bool saveWithStandardNumeration(int mode, const DbContext &context);

    Bank m_mainBank;
    Bank m_foreignBank;
    QString m_numerationId;
    QString m_personName2;
    QString m_personName3;
    QString m_personName4;
    QString m_smtpServer;
    QString m_senderName;
    QString m_mailTexts[4];
    QString m_mailSubjects[4];
    QString m_defaultDocumentKind;
    QByteArray m_logo;
    QByteArray m_signature;
    int m_smtpPort = 0;
    bool m_logoPrinted = false;
    bool m_signaturePrinted = false;
    bool m_backgroundPrinted = false;
    bool m_foreignAccountAuto = false;
    bool m_twoAccounts = false;
};
