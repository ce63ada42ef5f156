#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Lokalizacja": a folder picker with the list of drives (mounted volumes) and the
// folder tree of the chosen one. The folder shown under the tree ends with a separator,
// so that a file name can be appended to it directly.
class TFormSelectDirectory : public QDialog
{
    Q_OBJECT

public:
    // Opens at folder; at fallbackFolder when folder cannot be opened.
    TFormSelectDirectory(QWidget *owner, const QString &folder, const QString &fallbackFolder);

    // The chosen folder with its final separator.
    QString selectedFolder() const;
    QTreeView *tree() const { return DirectoryPobierz; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openAt(const QString &folder);
    void driveChanged(int index);
    void folderChanged();

    QFileSystemModel *m_model = nullptr;
    QComboBox *DrivePobierz = nullptr;
    QTreeView *DirectoryPobierz = nullptr;
    QLabel *panelPath = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnAnuluj = nullptr;
};

// Opens the picker at the folder in the edit (the fallback folder when that one cannot be
// opened); on "OK" the edit receives the chosen folder with its final separator, on
// "Anuluj" it stays as it was.
void showSelectDirectory(QWidget *owner, QLineEdit *edit, const QString &fallbackFolder);
