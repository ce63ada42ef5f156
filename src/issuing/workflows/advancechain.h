#pragma once

#include <QString>

#include <functional>

class IssuingActions;
class IssuingTabController;

// The chain of advance invoices in the issuing tab. Choosing a continuation
// or a final invoice for a new advance invoice asks for the invoice it
// continues (the chooser, a dialog); taking one over copies its parties,
// header and lines into the tab, its remaining amount as the amount paid and
// what was paid along its chain as the previous advances, and makes it the
// tab's advance base. Without a choice the tab falls back to a new chain.
class AdvanceChain
{
public:
    // Shows the chooser for a continuation (final false) or a final invoice;
    // the chooser calls takeOver for the invoice the user picks.
    using Chooser = std::function<void(bool final)>;

    AdvanceChain(IssuingTabController &tab, IssuingActions &actions);

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // The stage combo changed to text: the chooser runs for a new advance
    // invoice on the shown issuing tab that is no correction.
    void stageChanged(const QString &text);
    // Asks for the previous invoice of the descriptor's stage.
    void chooseAdvanceBase();
    // Takes the stored advance invoice of that number over as the one this
    // invoice continues; message 61 when it is gone.
    void takeOver(const QString &number);

private:
    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    Chooser m_chooser;
    bool m_choosing = false;
};
