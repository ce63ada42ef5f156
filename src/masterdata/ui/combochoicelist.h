#pragma once

#include <masterdata/choicelist.h>

class QComboBox;

// A combo box as the master-data logic fills it. Filling fires no change
// signal of the combo box.
class ComboChoiceList : public IChoiceList
{
public:
    explicit ComboChoiceList(QComboBox *comboBox) : m_combo(comboBox) {}

    QString text() const override;
    void setText(const QString &text) override;
    int count() const override;
    QString itemText(int index) const override;
    void addItem(const QString &text) override;
    void clear() override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;

private:
    QComboBox *m_combo;
};
