#pragma once

#include "dbcontext.h"
#include "groupsettings.h"

#include <QString>
#include <QVariantList>

class IChoiceList;

// A group of purchasers or of goods.
class GroupI
{
public:
    virtual ~GroupI() = default;
    // Both false (with the reason logged and shown) when nothing changed.
    virtual bool addMember(const QString &member) = 0;
    virtual bool removeMember(const QString &member) = 0;
    // `read` is the group as its editor read it (an empty group for a new
    // one): an update writes only what differs from it, tells the user of a
    // field another desk changed to something else meanwhile, and writes
    // nothing when `read` is not the stored group.
    virtual bool save(const GroupI &read) = 0;
    virtual bool load(const QString &ident, bool showMissing) = 0;
    virtual bool equals(const GroupI &other) const = 0;
    virtual QString getIdent() const = 0;
    virtual QString getDescription() const = 0;
    virtual QString getHint() const = 0;
};

// One stored or new group: identifier, description and the identifier its
// row is stored under (empty for a new group; the old identifier of a rename).
// Every write commits before it answers.
class Group : public GroupI
{
public:
    Group(const GroupSettings *settings, const QString &ident, const QString &description,
          const QString &storedIdent, const DbContext &context = DbContext::main());

    bool addMember(const QString &member) override;
    bool removeMember(const QString &member) override;
    bool save(const GroupI &read) override;
    bool load(const QString &ident, bool showMissing) override;
    bool equals(const GroupI &other) const override;
    QString getIdent() const override { return m_ident; }
    QString getDescription() const override { return m_description; }
    QString getHint() const override { return m_description; }
    QString getStoredIdent() const { return m_storedIdent; }

    // Whether a group of the kind is stored under the identifier; message 64
    // when not and asked. An "all" label is never a group and is not reported.
    static bool exists(const QString &ident, bool showMissing, const GroupSettings &settings,
                       const DbContext &context = DbContext::main());
    // Asks question 9, then deletes the member links and the group together.
    // False when not confirmed, not found, or the delete failed (message 40).
    static bool remove(const GroupSettings *settings, const QString &ident,
                       const DbContext &context = DbContext::main());

    // Moves every group link of the member oldIdent to newIdent (a record's
    // changed identifier); a stale link of newIdent to the same group gives
    // way. Runs inside the caller's transaction.
    static bool renameMember(const GroupSettings &settings, const QString &newIdent,
                             const QString &oldIdent, const DbContext &context,
                             QString *error);

private:
    bool insert();
    bool update(const GroupI &read);
    void clear();

    const GroupSettings *m_settings;
    QString m_ident;
    QString m_description;
    QString m_storedIdent;
    DbContext m_context;
};

// The caller owns the group and deletes it.
Group *createEmptyGroup(int kind, const DbContext &context = DbContext::main());
Group *createGroup(int kind, const QString &ident, const QString &description,
                   const QString &storedIdent, const DbContext &context = DbContext::main());
bool removeGroup(int kind, const QString &ident, const DbContext &context = DbContext::main());

// Refills the combo box with the kind's groups in case-insensitive order,
// after the kind's "all" label when asked; the previous choice stays selected
// when it is still there, else the first item is.
void fillGroupComboBox(int kind, IChoiceList &combo, bool withAllLabel,
                       const DbContext &context = DbContext::main());
