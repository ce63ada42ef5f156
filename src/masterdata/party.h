#pragma once

#include "address.h"
#include "dbcontext.h"
#include "envelope.h"
#include "identitycard.h"
#include "ismartclass.h"
#include "masterlists.h"
#include "namedrows.h"
#include "partytexts.h"
#include "partyversions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <QVariantList>

class ListQuery;
class RowValues;
namespace RowMerge {
enum class Stored;
}
class QSqlRecord;

// What tells purchasers and sellers apart in storage: the table and its
// register list, the log source, the messages, and the records that name a
// party.
struct PartyKind
{
    QString table;
    // Log lines name operations "Purchaser::post" and "the purchaser row".
    QString className;
    QString noun;
    QString source;
    MasterLists::Kind list;
    // Purchasers keep the short address column set, sellers the full one.
    bool fullAddress;
    int notFound;
    int loadFailed;
    int identifierTaken;
    int usedByDocuments;
    // The document columns of the running edition; the tax book takes
    // renames only.
    QList<PartyVersions::PartyColumn> (*documents)(bool withTaxBook);
    // The records that follow every change of identifier, used or not.
    bool (*carryLinks)(const QString &newIdent, const QString &oldIdent,
                       const DbContext &context, QString *error);
    // Deletes the member links of an unused party before its row; empty
    // for none.
    QString linksDelete;
};

// One party row, purchaser or seller: identity, names, address, identity card
// and contacts, with the storage both share: load, save with the insert,
// in-place, renamed and versioned updates, removal and the register list
// helpers. Each kind adds its own columns and lists.
class Party : public ISmartClass
{
public:
    // Whether each party (kind and identifier) exists, looked up in one
    // statement; nothing reported. An empty identifier never exists; a failed
    // look-up (logged) finds none and, with `failure`, says why there.
    static QList<bool> existing(const QList<std::pair<const PartyKind *, QString>> &parties,
                                const DbContext &context, QSqlError *failure = nullptr);
    // What a delete of a party did: an unused one is deleted, one that
    // documents name is only flagged USUNIETY (with the kind's message).
    enum class Removal { Deleted, Flagged, Failed };

    // Mode 1: a printed field changed, 2: only other fields. False when
    // nothing was stored (and the user was told why). `read` is the record
    // as its editor read it (an empty record for a new party): the save
    // writes only the fields that differ from it, over the row as it is
    // stored then, tells the user of a field another desk changed to
    // something else meanwhile, and writes nothing when `read` is not the
    // stored row of the record's loaded identifier.
    bool save(int mode, const Party &read, const DbContext &context = DbContext::main());
    // A new party's row; refused (with the kind's message) when the
    // identifier is taken.
    bool insert(const DbContext &context = DbContext::main());

    const Address *getAddress() const { return &m_address; }
    const IdentityCard *getIdentityCard() const { return &m_identityCard; }
    QString getIdent() const { return m_ident; }
    QString getLoadedIdent() const { return m_loadedIdent; }
    QString getNip() const { return m_nip; }
    QString getPersonName() const { return m_personName; }
    QString getCompany() const { return m_company; }
    // The name the audit files state: the company, or without one the person's.
    QString getCompanyOrPersonName() const
    {
        return m_company.isEmpty() ? m_personName : m_company;
    }
    QString getPhone() const { return m_phone; }
    QString getFax() const { return m_fax; }
    QString getEmail() const { return m_email; }
    QString getRegon() const { return m_regon; }
    QString getWww() const { return m_www; }
    QString getPesel() const { return m_pesel; }
    QString getNote() const { return m_note; }
    bool isVisible() const { return m_visible; }

    // The block of the English (1) and German (2) invoices.
    QString getForeignDetailsText(int mode) const;
    // "Company, street line, post code town"
    QString getNameAndAddress() const;
    void fillEnvelopePerson(Envelope::Person &person) const;

protected:
    explicit Party(const PartyKind &kind) : m_kind(&kind) {}
    Party(const PartyKind &kind, const QString &ident, const QString &nip,
          const Address &address, const IdentityCard &identityCard, const QString &personName,
          const QString &company, const QString &phone, const QString &fax,
          const QString &email, const QString &regon, const QString &www,
          const QString &pesel, const QString &note, const QString &loadedIdent);

    virtual void clear() = 0;
    // An empty record of the same kind, owned by the caller.
    virtual Party *blank() const = 0;
    // The kind's own columns of a fetched row and of a row to write; a
    // failure throws std::runtime_error.
    virtual void readColumns(const QSqlRecord &row, const DbContext &context) = 0;
    virtual void writeColumns(RowValues &row) const = 0;
    // The kind's checks before the write; by default none.
    virtual bool storeChecked(int mode, const DbContext &context);
    // The rows of other records the party names, by the column that names
    // each (a seller's accounts and scheme, a purchaser's account); by
    // default none.
    virtual QList<std::pair<QString, NamedRow>> namedRows() const { return {}; }

    bool store(int mode, const DbContext &context);
    bool update(int mode, const DbContext &context);
    bool loadRow(const QString &ident, bool report, const DbContext &context);
    // The fields of a fetched row of the kind's table; a failure throws
    // std::runtime_error.
    void readRow(const QSqlRecord &row, const DbContext &context);
    // Inserts the record's row (USUNIETY 0).
    bool post(const DbContext &context);
    // Every column the record writes, in order (USUNIETY aside).
    RowValues rowValues() const;
    // rowValues() and the deleted flag as loaded: what a save merges.
    RowValues editedRow() const;
    PartyTexts::Fields textFields() const;
    // The common fields of another party, under the first free identifier
    // of "ABC", "ABC_1", "ABC_2", ...
    void copyPartyFields(const Party &other, const DbContext &context);
    void logPartyFailure(const char *operation, const QString &text) const;
    // A write that failed: another desk's change of the row met, a lost
    // connection and anything else, each told as what it is.
    void failWrite(const char *operation, const QString &error);

    // Shared by the kinds' static operations.
    static bool exists(const PartyKind &kind, const QString &ident, bool report,
                       const DbContext &context);
    static bool isUsed(const PartyKind &kind, const QString &ident, const DbContext &context);
    static bool locate(const PartyKind &kind, const QString &ident, bool partial, bool report);
    static bool remove(const PartyKind &kind, ListQuery *dataset, const DbContext &context);
    // The party row a list chose (its IDENT and the values the list read).
    static Removal removeChosen(const PartyKind &kind, const RowValues &chosen,
                                const DbContext &context);
    // The ORDER BY term of a register column; only listed columns get there,
    // others sort by the lower-case identifier, an empty one by NOTATKA.
    static QString sortTerm(const QString &column, const QStringList &lowered,
                            const QStringList &plain);
    // The WHERE part of a register or search list: visible rows whose
    // identifier, company, name, NIP (as typed and in both dashed
    // spellings), town, street or telephone contain the text.
    static QString searchCondition(const QString &table, const QString &nipTerm,
                                   const QString &phoneTerm, const QString &text,
                                   QVariantList &values);
    static void logPartyFailure(const PartyKind &kind, const char *operation, const QString &text);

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
    QString m_pesel;
    QString m_note;
    bool m_visible = true;
    // Flagged USUNIETY (removed while documents name it) when loaded.
    bool m_deleted = false;

private:
    // The stored row of the loaded identifier, locked for the transaction,
    // as editedRow() of a load.
    RowMerge::Stored readStored(const DbContext &context, RowValues *stored, QString *error);
    // The changed columns written into the row; a changed identifier of a
    // party no document uses carries the records that name it along.
    bool writeInPlace(const RowValues &changed, const DbContext &context, QString *error);
    // The versioned update of a used party whose printed data changed: the
    // stored row becomes the version row, the merged row takes its place.
    bool writeVersioned(const RowValues &merged, const DbContext &context, QString *error);
    // "nabywcy" or "sprzedawcy", as the messages name the kind.
    QString whose() const;
    static QString whoseOf(const PartyKind &kind);
    bool updateReferences(const QString &versionIdent, const DbContext &context,
                          QString *error);
    // Locks the rows the write names anew (the columns in `written`).
    bool lockNamed(const RowValues &written, const DbContext &context, QString *error);

    // A row the last write would have named, found gone.
    NamedRow m_missingNamed;

    const PartyKind *m_kind;
    // The record's values as its editor read them, in the order of
    // editedRow(); set by save() only.
    QVariantList m_read;
};
