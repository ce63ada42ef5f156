#pragma once

#include "bank.h"
#include "lazyidentlist.h"
#include "party.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class IChoiceList;
class ListQuery;
class Vendor;

// One purchaser (row of KONTRAHENCI): identifier, names, tax and registry
// numbers, contacts, address, identity card, own bank account and the
// defaults a new document takes over. Shared through ISmartClass.
class Purchaser : public Party
{
public:
    Purchaser();
    Purchaser(const QString &ident, const QString &nip, const Address &address,
              const IdentityCard &identityCard, const QString &personName,
              const QString &company, const QString &phone, const QString &fax,
              const QString &email, const QString &regon, const QString &bankName,
              const QString &accountNumber, double discount, const QString &comments,
              const QString &registrationNumber, const QString &swift,
              const QString &bankAddress, const QString &www, const QString &skype,
              const QString &paymentForm, const QString &paymentTerm,
              const QString &documentKind, const QString &currency, const QString &pesel,
              const QString &email2, const QString &note, const QString &defaultAccount,
              const QString &loadedIdent);

    // Storage. Every operation works on the given connection (by default the
    // data module's main one), also inside a caller's transaction.
    bool load(const QString &ident, bool reportNotFound,
              const DbContext &context = DbContext::main());
    void clear() override;
    // The stored purchasers among idents, read twenty to a statement instead
    // of one statement each; found is called once for each row read.
    // A failed read shows the load failure once and answers false.
    static bool loadEach(const QStringList &idents,
                         const std::function<void(const Purchaser &)> &found,
                         const DbContext &context = DbContext::main());
    // The same, each purchaser with only its identifier, tax number, names and
    // address read (what a file states of its parties).
    static bool loadEachNameAndAddress(const QStringList &idents,
                                       const std::function<void(const Purchaser &)> &found,
                                       const DbContext &context = DbContext::main());
    // The columns those purchasers are read with, and a purchaser of only
    // them from their values in that order (a statement may join them to its own).
    static const QStringList &nameAndAddressColumns();
    static Purchaser fromNameAndAddress(const QStringList &values);
    // Whether a row (hidden and deleted ones included) has the identifier;
    // message 78 when not and asked.
    static bool exists(const QString &ident, bool reportNotFound,
                       const DbContext &context = DbContext::main());
    // 0 equal, 1 a field that printouts show differs, 2 only other fields.
    int differs(const Purchaser &edited) const;
    // Whether any stored document names the identifier as party or version.
    static bool isUsed(const QString &ident, const DbContext &context = DbContext::main());
    // Makes the purchaser the current row of the purchaser list.
    static bool L_locate(const QString &ident, bool looseMatch, bool reportNotFound);

    bool isDefined() const { return !m_ident.isEmpty(); }
    static void setDefault(const QString &ident);
    static QString getDefault();

    QString getBankName() const { return m_bank.getName(); }
    QString getBankNumber() const { return m_bank.getNumber(); }
    QString getBankSwift() const { return m_bank.getSwift(); }
    QString getBankAddress() const { return m_bank.getAddress(); }
    QString getComments() const { return m_comments; }
    QString getRegistrationNumber() const { return m_registrationNumber; }
    QString getSkype() const { return m_skype; }
    QString getPaymentForm() const { return m_paymentForm; }
    QString getPaymentTerm() const { return m_paymentTerm; }
    QString getDocumentKind() const { return m_documentKind; }
    QString getCurrency() const { return m_currency; }
    QString getEmail2() const { return m_email2; }
    QString getDefaultAccount() const { return m_defaultAccount; }
    double getDiscount() const { return m_discount; }

    // Printed texts; empty for a purchaser without identifier where noted.
    // Buyer block of a document (empty without identifier).
    QString getDocumentText(bool withSwift, int language) const;
    // Payer block of a cash receipt.
    QString getPayerText() const;
    // Company, else the person's name (empty without identifier).
    QString getDisplayName() const;
    // The purchaser's own account block.
    QString getBankText(bool withSwift) const;

    // Lists, pickers and search (purchaserlists.cpp). The group filter
    // ("-- wszyscy --" for none) and the sort column serve the register list.
    static void setGroupFilter(const QString &group);
    static QString getGroupFilter();
    // A register column; other names than the list's own sort by identifier.
    static void setSortColumn(const QString &column);
    static QString getSortColumn();
    // The WHERE part of the register and search lists; appends the values it
    // binds.
    static QString searchCondition(const QString &text, QVariantList &values);
    // Reopens the register list (kind 5) on the first row; the row count.
    static int sort(const QString &text);
    // Reopens the search dialog's list (not deleted purchasers only).
    static int find(ListQuery *dataset, const QString &text);
    // The visible purchaser with exactly this NIP, one not deleted first;
    // empty when none.
    static QString locateNip(const QString &nip, const DbContext &context = DbContext::main());
    static void fillComboBox(IChoiceList &combo, const QString &group, bool leadingEmpty,
                             const DbContext &context = DbContext::main());
    // The entries fillComboBox puts into a combo (the visible purchasers, or
    // "-- wszyscy --" and the group's), read when first asked for or a piece
    // at a time through the list's source.
    static LazyIdentList identList(const QString &group,
                                   const DbContext &context = DbContext::main());
    static void fillListBox(QStringList &items, const QString &group,
                            const DbContext &context = DbContext::main());
    // Deletes the purchaser of the list's current row with its group links, or,
    // when documents name it, flags it USUNIETY (message 79) and answers false.
    static bool remove(ListQuery *dataset, const DbContext &context = DbContext::main());
    // The same for the row a register chose (its IDENT and the values it
    // read, removed only where the row still holds them).
    static Removal removeChosen(const RowValues &chosen,
                                const DbContext &context = DbContext::main());
    // The statement sort() opens: the register's rows for the search text in
    // the register's order.
    static QString registerStatement(const QString &text, QVariantList &values);
    // Joins the purchaser group (nothing for "-- wszyscy --").
    bool addToGroup(const QString &group, const DbContext &context = DbContext::main()) const;
    // Fills an empty record from the seller under the first free identifier
    // of "ABC", "ABC_1", "ABC_2", ...
    void copyFromVendor(const Vendor &vendor, const DbContext &context = DbContext::main());

    // The storage differences from sellers (purchaserversions.cpp).
    static const PartyKind &kind();

protected:
    Party *blank() const override { return new Purchaser; }
    void readColumns(const QSqlRecord &row, const DbContext &context) override;
    void writeColumns(RowValues &row) const override;
    QList<std::pair<QString, NamedRow>> namedRows() const override;

private:
    // Reads the columns of the purchasers among idents, twenty to a statement.
    static bool loadEachOf(const QStringList &idents, const QString &columns,
                           const std::function<void(const QSqlRecord &)> &read,
                           const DbContext &context);

    Bank m_bank;
    QString m_skype;
    QString m_comments;
    QString m_registrationNumber;
    QString m_paymentForm;
    QString m_paymentTerm;
    QString m_documentKind;
    QString m_currency;
    QString m_email2;
    QString m_defaultAccount;
    double m_discount = 0;
};
