/*
 * Lets the user pick a folder from a drive list and a tree that shows the chosen drive. openAt
 * sets both for the starting folder, driveChanged moves the tree to another root, and both finish
 * in folderChanged, which writes the current folder to panelPath. That label is the only place the
 * choice is kept: selectedFolder reads it back, and showSelectDirectory copies it to the caller's
 * edit after "OK". Enter and Escape are handled both in the window and in a filter on the tree.
 */
#include "tformselectdirectory.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString withSeparator(const QString &folder)
{
    // A root such as "/" already ends with the separator and must not become "//"; "/home" becomes
    // "/home/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool canOpen(const QString &folder)
{
    const QFileInfo info(folder);
    // On Unix, read permission only lists a directory; entering it needs the execute permission
    // too.
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

TFormSelectDirectory::TFormSelectDirectory(QWidget *owner, const QString &folder,
                                           const QString &fallbackFolder)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormSelectDirectory"));
    setWindowTitle(QStringLiteral("Lokalizacja"));
    resize(400, 412);

    auto *drives = new QGroupBox(QStringLiteral("Wybierz dysk"));
    auto *drivesLayout = new QVBoxLayout(drives);
    DrivePobierz = new QComboBox;
    DrivePobierz->setObjectName(QStringLiteral("DrivePobierz"));
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // One root path can be reported for several mounts, so repeated ones are skipped.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    // With "/" present the list is not empty, and openAt has a root to fall back on.
    if (!roots.contains(QStringLiteral("/")))
        roots.prepend(QStringLiteral("/"));
    // "/" is a prefix of the other Unix roots, so sorting puts it at index 0, which is where
    // openAt starts its search.
    std::sort(roots.begin(), roots.end());
    DrivePobierz->addItems(roots);
    drivesLayout->addWidget(DrivePobierz);

    auto *folders = new QGroupBox(QStringLiteral("Wybierz katalog"));
    auto *foldersLayout = new QVBoxLayout(folders);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    DirectoryPobierz = new QTreeView;
    DirectoryPobierz->setObjectName(QStringLiteral("DirectoryPobierz"));
    DirectoryPobierz->setModel(m_model);
    // Only column 0, the name, stays; size, type and date are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        DirectoryPobierz->hideColumn(column);
    DirectoryPobierz->header()->hide();
    // The focused tree receives key presses before the dialog does, so its Enter and Escape are
    // caught in eventFilter.
    DirectoryPobierz->installEventFilter(this);
    foldersLayout->addWidget(DirectoryPobierz);

    panelPath = new QLabel;
    panelPath->setObjectName(QStringLiteral("panelPath"));
    panelPath->setFrameShape(QFrame::StyledPanel);
    panelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnOk = new QPushButton(QStringLiteral("OK"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton *button : {btnOk, btnAnuluj})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnuluj);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(drives);
    layout->addWidget(folders, 1);
    layout->addWidget(panelPath);
    layout->addLayout(buttons);

    // activated is emitted for the user's choice only. openAt can therefore call setCurrentIndex
    // without starting driveChanged, which would move the tree back to the root.
    connect(DrivePobierz, &QComboBox::activated, this, &TFormSelectDirectory::driveChanged);
    // The selection model is created by setModel, so this connection has to come after it.
    connect(DirectoryPobierz->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormSelectDirectory::folderChanged);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it fills the list, the tree and the label built above. Only folder is
    // checked; fallbackFolder is taken as given.
    openAt(canOpen(folder) ? folder : fallbackFolder);
    DirectoryPobierz->setFocus();
}

void TFormSelectDirectory::openAt(const QString &folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The drive holding the folder: the longest root that starts its path.
    int best = 0;
    for (int i = 0; i < DrivePobierz->count(); ++i) {
        const QString root = DrivePobierz->itemText(i);
        // Both sides get a separator so that only whole folder names match: "/home2/x" does not
        // belong to the root "/home". With roots "/", "/home" and "/home/data", the path
        // "/home/data/x" matches all three and the longest, index 2, wins.
        if (withSeparator(path).startsWith(withSeparator(root))
            && root.size() > DrivePobierz->itemText(best).size())
            best = i;
    }
    DrivePobierz->setCurrentIndex(best);
    DirectoryPobierz->setRootIndex(m_model->index(DrivePobierz->itemText(best)));
    const QModelIndex index = m_model->index(path);
    DirectoryPobierz->setCurrentIndex(index);
    DirectoryPobierz->scrollTo(index);
    // Called directly because currentChanged is not emitted when the current index stays the same,
    // for example when the folder is unknown to the model and the index remains invalid.
    folderChanged();
}

void TFormSelectDirectory::driveChanged(int index)
{
    const QString root = DrivePobierz->itemText(index);
    const QModelIndex rootIndex = m_model->index(root);
    DirectoryPobierz->setRootIndex(rootIndex);
    // The root itself becomes the current folder, so changing the drive is already a choice, even
    // if no folder in the tree is clicked.
    DirectoryPobierz->setCurrentIndex(rootIndex);
    folderChanged();
}

void TFormSelectDirectory::folderChanged()
{
    const QModelIndex index = DirectoryPobierz->currentIndex();
    // Without a current item in the tree the drive's root is the answer, so the label is not left
    // empty.
    const QString folder = index.isValid() ? m_model->filePath(index)
                                           : DrivePobierz->currentText();
    panelPath->setText(withSeparator(folder));
}

QString TFormSelectDirectory::selectedFolder() const
{
    return panelPath->text();
}

void TFormSelectDirectory::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// In the tree Enter chooses the folder and Escape cancels, as in the window.
bool TFormSelectDirectory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DirectoryPobierz && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Returning true ends the event here, so neither the tree nor keyPressEvent acts on
            // the same key again.
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void showSelectDirectory(QWidget *owner, QLineEdit *edit, const QString &fallbackFolder)
{
    TFormSelectDirectory dialog(owner, edit->text(), fallbackFolder);
    if (dialog.exec() == QDialog::Accepted)
        edit->setText(dialog.selectedFolder());
}
