#pragma once

#include "address.h"
#include "bank.h"
#include "dbcontext.h"
#include "envelope.h"
#include "identitycard.h"
#include "ismartclass.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class IChoiceList;
class ListQuery;
class Vendor;

// One purchaser (row of KONTRAHENCI): identifier, names, tax and registry
// numbers, contacts, address, identity card, own bank account and the
// defaults a new document takes over. Shared through ISmartClass.
class Purchaser : public ISmartClass
{
public:
    Purchaser() = default;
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
    void clear();
    // Whether a row (hidden and deleted ones included) has the identifier;
    // message 78 when not and asked.
    static bool exists(const QString &ident, bool reportNotFound,
                       const DbContext &context = DbContext::main());
    // Mode 1: a printed field changed, 2: only other fields; see differs().
    // False when nothing was stored (and the user was told why).
    bool save(int mode, const DbContext &context = DbContext::main());
    bool insert(const DbContext &context = DbContext::main());
    bool update(int mode, const DbContext &context = DbContext::main());
    // 0 equal, 1 a field that printouts show differs, 2 only other fields.
    int differs(const Purchaser &edited) const;
    // Whether any stored document names the identifier as party or version.
    static bool isUsed(const QString &ident, const DbContext &context = DbContext::main());
    // Makes the purchaser the current row of the purchaser list.
    static bool L_locate(const QString &ident, bool looseMatch, bool reportNotFound);

    bool isDefined() const { return !m_ident.isEmpty(); }
    static void setDefault(const QString &ident);
    static QString getDefault();

    const Address *getAddress() const { return &m_address; }
    const IdentityCard *getIdentityCard() const { return &m_identityCard; }
    QString getIdent() const { return m_ident; }
    QString getLoadedIdent() const { return m_loadedIdent; }
    QString getNip() const { return m_nip; }
    QString getPersonName() const { return m_personName; }
    QString getCompany() const { return m_company; }
    QString getPhone() const { return m_phone; }
    QString getFax() const { return m_fax; }
    QString getEmail() const { return m_email; }
    QString getRegon() const { return m_regon; }
    QString getBankName() const { return m_bank.getName(); }
    QString getBankNumber() const { return m_bank.getNumber(); }
    QString getBankSwift() const { return m_bank.getSwift(); }
    QString getBankAddress() const { return m_bank.getAddress(); }
    QString getComments() const { return m_comments; }
    QString getRegistrationNumber() const { return m_registrationNumber; }
    QString getWww() const { return m_www; }
    QString getSkype() const { return m_skype; }
    QString getPaymentForm() const { return m_paymentForm; }
    QString getPaymentTerm() const { return m_paymentTerm; }
    QString getDocumentKind() const { return m_documentKind; }
    QString getCurrency() const { return m_currency; }
    QString getPesel() const { return m_pesel; }
    QString getEmail2() const { return m_email2; }
    QString getNote() const { return m_note; }
    QString getDefaultAccount() const { return m_defaultAccount; }
    double getDiscount() const { return m_discount; }
    bool isVisible() const { return m_visible; }

    // Printed texts; empty for a purchaser without identifier where noted.
    // Buyer block of a document (empty without identifier).
    QString getDocumentText(bool withSwift, int language) const;
    // Block of the English (1) and German (2) invoices.
    QString getForeignDetailsText(int mode) const;
    // Payer block of a cash receipt.
    QString getPayerText() const;
    // Company, else the person's name (empty without identifier).
    QString getDisplayName() const;
    // "Company, street line, post code town"
    QString getNameAndAddress() const;
    // The purchaser's own account block.
    QString getBankText(bool withSwift) const;
    void fillEnvelopePerson(Envelope::Person &person) const;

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
    static void fillListBox(QStringList &items, const QString &group,
                            const DbContext &context = DbContext::main());
    // Deletes the purchaser of the list's current row with its group links, or,
    // when documents name it, flags it USUNIETY (message 79) and answers false.
    static bool remove(ListQuery *dataset, const DbContext &context = DbContext::main());
    // Joins the purchaser group (nothing for "-- wszyscy --").
    bool addToGroup(const QString &group, const DbContext &context = DbContext::main()) const;
    // Fills an empty record from the seller under the first free identifier
    // of "ABC", "ABC_1", "ABC_2", ...
    void copyFromVendor(const Vendor &vendor, const DbContext &context = DbContext::main());

private:
    // Writes every column of the record (USUNIETY included when inserting).
    bool post(bool inserting, const DbContext &context);
    bool updateInPlace(const DbContext &context);
    // The versioned update of a used purchaser whose printed data changed.
    bool updateVersioned(const DbContext &context);
    // A changed identifier of a purchaser no document uses: the row and the
    // records that name it (groups, notes) change together.
    bool updateRenamed(const DbContext &context);
    // The identifier cascade of the versioned update, inside its transaction.
    bool updateReferences(const QString &versionIdent, const DbContext &context,
                          QString *error);

    Bank m_bank;
    Address m_address;
    IdentityCard m_identityCard;
    QString m_ident;
    QString m_loadedIdent;
    QString m_nip;
    QString m_personName;
    QString m_company;
    QString m_phone;
    QString m_fax;
    QString m_email;
    QString m_regon;
    QString m_www;
    QString m_skype;
    QString m_pesel;
    QString m_note;
    QString m_comments;
    QString m_registrationNumber;
    QString m_paymentForm;
    QString m_paymentTerm;
    QString m_documentKind;
    QString m_currency;
    QString m_email2;
    QString m_defaultAccount;
    double m_discount = 0;
    bool m_visible = true;
};
