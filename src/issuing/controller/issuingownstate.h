#pragma once

#include <QVariant>
#include <QVector>

class IssuingActions;
class IssuingTabController;

// One setting of the issuing tab that a stored document read into the tab writes and that
// a user keeps from one document to the next: how it is read from the tab, and how it is
// put back through the handler a user's change of its control runs.
struct KeptSetting
{
    const char *name;
    QVariant (*read)(IssuingTabController &tab, const IssuingActions &actions);
    void (*write)(IssuingTabController &tab, IssuingActions &actions, const QVariant &value);
};

// The issuing tab's own settings: what a stored document shown in the tab replaces, and
// what the next new document gets back. Only "Nowy" and the user change them; a stored
// document, or a new one made from it, changes the tab's controls, never these.
class IssuingOwnState
{
public:
    // Every control a stored document's load writes that is not the document's own (its
    // number, dates, parties, lines and amounts; "pro-forma", which a load unticks so
    // that a pro forma shown before makes no next document one), in the order they are
    // put back: a choice before what it proposes (the kind before its procedure, the
    // currency before its print options, the payment form before the term, the term
    // before a picked payment date).
    static const QVector<KeptSetting> &settings();

    static IssuingOwnState of(IssuingTabController &tab, const IssuingActions &actions);
    // Puts back every setting whose control shows another value.
    void applyTo(IssuingTabController &tab, IssuingActions &actions) const;

private:
    QVector<QVariant> m_values;
};
