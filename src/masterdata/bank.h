#pragma once

#include "dbcontext.h"

#include <QString>
#include <QVariantList>

class IChoiceList;
class RowValues;

// One bank account. The firm's own accounts are rows of KONTO_BANKOWE under
// a short identifier the user chooses; sellers name two of them
// (ID_BANK_POD, ID_BANK_ZAG) and a purchaser may name one (DOMYSLNE_KONTO).
// The same value carries a purchaser's own bank data, stored in its row.
class Bank
{
public:
    Bank() = default;
    Bank(const QString &id, const QString &name, const QString &number, const QString &swift,
         const QString &address, const QString &loadedId = QString());

    QString getId() const { return m_id; }
    QString getName() const { return m_name; }
    QString getNumber() const { return m_number; }
    QString getSwift() const { return m_swift; }
    QString getAddress() const { return m_address; }
    QString getLoadedId() const { return m_loadedId; }
    void setId(const QString &id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }
    void setNumber(const QString &number) { m_number = number; }
    void setSwift(const QString &swift) { m_swift = swift; }
    void setAddress(const QString &address) { m_address = address; }

    void assign(const Bank &other) { *this = other; }
    // Identifier, name, number, SWIFT and address equal (not the loaded id).
    bool equals(const Bank &other) const;
    void clear() { *this = Bank(); }

    // Whether KONTO_BANKOWE holds the identifier; message 67 when not and asked.
    static bool exists(const QString &id, bool report,
                       const DbContext &context = DbContext::main());
    // Fills the account from its row; cleared and false when missing or failed.
    // A failed read is told as what it is (a lost connection as such).
    bool load(const QString &id, bool report, const DbContext &context = DbContext::main());
    // As load, telling nothing: a read that failed throws ReadFailure, for the
    // load of a record the account belongs to.
    bool read(const QString &id, const DbContext &context);
    // Inserts a new account or updates the stored one; an update that renames
    // the account carries the new identifier into every seller and purchaser
    // reference in the same transaction. False when nothing was stored.
    // `read` is the account as its editor read it (an empty account for a new
    // one): an update writes only the fields that differ from it, tells the
    // user of a field another desk changed to something else meanwhile, and
    // writes nothing when `read` is not the stored account's row.
    bool save(const Bank &read, const DbContext &context = DbContext::main());
    // A new account; refused when the identifier is taken.
    bool insert(const DbContext &context = DbContext::main());
    // Removes the stored account after question 10, unless a hidden seller
    // row (message 68) or another seller or a purchaser (message 69) uses it;
    // sellerId is the seller being edited, which may use it itself.
    bool remove(const QString &sellerId, const DbContext &context = DbContext::main());

    // On failure of the look-up both answer true, so nothing is removed.
    static bool isUsedByHiddenSeller(const QString &id,
                                     const DbContext &context = DbContext::main());
    static bool isUsedByOthers(const QString &id, const QString &sellerId,
                               const DbContext &context = DbContext::main());

    // An empty item, then the identifiers in case-insensitive order; selects
    // `select` (or the empty item).
    static void fillComboBox(IChoiceList &list, const QString &select,
                             const DbContext &context = DbContext::main());

    // "12345678901234567890123456" -> "12 3456 7890 1234 5678 9012 3456";
    // a country prefix makes the first group four characters long.
    static QString formatAccountNumber(const QString &number);
    // The account block: name and grouped number, then SWIFT and address.
    QString toText(bool withSwift) const;
    // Name and number on one line.
    QString getShortText() const;

private:
    bool update(const Bank &read, const DbContext &context);
    bool updateReferences(const DbContext &context) const;
    RowValues rowValues() const;

    QString m_id;
    QString m_name;
    QString m_number;
    QString m_swift;
    QString m_address;
    QString m_loadedId;
};
