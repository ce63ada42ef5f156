#pragma once

#include <QString>
#include <QStringList>

// The items and text of a combo box as the master-data logic fills them; the
// windows adapt their QComboBox to it, the tests use StringChoiceList.
class IChoiceList
{
public:
    virtual ~IChoiceList() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual int count() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual void addItem(const QString &text) = 0;
    // Removes every item and empties the text.
    virtual void clear() = 0;
    virtual int currentIndex() const = 0;
    // Selects the item (its text becomes the text); -1 selects nothing.
    virtual void setCurrentIndex(int index) = 0;

    // The first item equal to the text, letter case ignored; -1 when none.
    int findText(const QString &text) const;
};

// An in-memory choice list with the behaviour of an editable combo box.
class StringChoiceList : public IChoiceList
{
public:
    QString text() const override { return m_text; }
    void setText(const QString &text) override;
    int count() const override { return int(m_items.size()); }
    QString itemText(int index) const override;
    void addItem(const QString &text) override;
    void clear() override;
    int currentIndex() const override { return m_current; }
    void setCurrentIndex(int index) override;

    QStringList items() const { return m_items; }

private:
    QStringList m_items;
    QString m_text;
    int m_current = -1;
};
