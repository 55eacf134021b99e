/*
 * Builds a window that lists the settings where the camera and a file differ, and passes the
 * operator's choice back through onApply and onApplyAll instead of writing anything itself.
 * SetContents replaces the title, header and rows, and keeps the chosen setting selected while it
 * is still listed. Each row carries its setting index in column 0's user data, which is what
 * CurrentSetting and SelectSetting read. UpdateButtons enables Apply only while a row is chosen,
 * and Apply All only while any row exists.
 */
#include "panel/differences.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// Gives the resource text as a QString. section is passed on to res::LoadText, and the column
// headers use it with 0 and 1 to pick the two parts of one entry.
QString Text(unsigned id, int section = -1) {
    return QString::fromStdString(res::LoadText(id, section));
}

}  // namespace

CDifferences::CDifferences(QWidget* parent)
    : QDialog(parent),
      m_rule(new QLabel(this)),
      m_list(new QTreeWidget(this)),
      m_none(new QLabel(this)),
      m_apply(new QPushButton(Text(res::IDS_DIFF_APPLY), this)),
      m_applyAll(new QPushButton(Text(res::IDS_DIFF_APPLY_ALL), this)) {
    setObjectName(QStringLiteral("differences"));
    m_rule->setWordWrap(true);
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setStretchLastSection(true);
    m_none->setWordWrap(true);
    m_none->hide();

    // Enter in the list writes nothing by itself: only a button the
    // operator chose sends to the camera.
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    buttons->addButton(m_apply, QDialogButtonBox::ActionRole);
    buttons->addButton(m_applyAll, QDialogButtonBox::ActionRole);
    // Clearing autoDefault as well as default stops focus from turning any of the three buttons
    // into the default one.
    for (QPushButton* b : {m_apply, m_applyAll, close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The window asks only for the chosen row's setting. With no row chosen (-1), or no handler
    // set, the click does nothing.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        const int setting = CurrentSetting();
        if (setting >= 0 && onApply) {
            onApply(setting);
        }
    });
    connect(m_applyAll, &QPushButton::clicked, this, [this] {
        if (onApplyAll) {
            onApplyAll();
        }
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rule);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_none);
    layout->addWidget(buttons);
    resize(480, 320);
    UpdateButtons();
}

void CDifferences::SetContents(const QString& goldenName, const QString& rule,
                               const std::vector<Row>& rows) {
    // Equal contents leave the window untouched, so a repeated call keeps the current row and any
    // column widths the operator has dragged.
    if (goldenName == m_goldenName && rule == m_ruleText && rows == m_rows) {
        return;
    }
    // Read before clear(), which drops the current item; SelectSetting below chooses it again if
    // it is still listed.
    const int chosen = CurrentSetting();
    m_goldenName = goldenName;
    m_ruleText = rule;
    m_rows = rows;
    const QString title =
        QString::fromStdString(res::FormatText(res::IDS_DIFF_TITLE, goldenName.toStdString()));
    setWindowTitle(title);
    m_rule->setText(rule);
    m_list->setHeaderLabels(
        {Text(res::IDS_DIFF_COLUMNS, 0), Text(res::IDS_DIFF_COLUMNS, 1), goldenName});
    m_list->setAccessibleName(title);
    m_list->setAccessibleDescription(rule);
    m_list->clear();
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem(m_list, {row.name, row.camera, row.golden});
        // The setting index rides in column 0's user role, so a row is found by its setting and
        // not by its position in the list.
        item->setData(0, Qt::UserRole, row.setting);
    }
    // Each column as wide as what it shows, with room to tell one from the
    // next.
    for (int column = 0; column < 2; ++column) {
        m_list->resizeColumnToContents(column);
        // For example, with an average character width of 7 pixels, a column fitted to 90 pixels
        // becomes 111. Only the first two columns are fitted; the last one stretches to fill the
        // header.
        m_list->setColumnWidth(column,
                               m_list->columnWidth(column) + fontMetrics().averageCharWidth() * 3);
    }
    const bool none = rows.empty();
    m_list->setVisible(!none);
    m_none->setVisible(none);
    m_none->setText(
        QString::fromStdString(res::FormatText(res::IDS_NONE_DIFFER, goldenName.toStdString())));
    // The earlier chosen setting wins if it is still listed. Otherwise the first row is chosen, so
    // Apply is ready whenever there are rows. With no rows the list is hidden and m_none shows
    // instead.
    if (!SelectSetting(chosen) && !none) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
    UpdateButtons();
}

int CDifferences::CurrentSetting() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // No current item gives -1, which the Apply handler and UpdateButtons treat as nothing chosen.
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1;
}

bool CDifferences::SelectSetting(int setting) {
    // A linear search of the rows. When the setting is not listed it returns false and leaves the
    // current item as it was.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == setting) {
            m_list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void CDifferences::UpdateButtons() {
    m_apply->setEnabled(CurrentSetting() >= 0);
    // Tests m_rows and not the list, so SetContents must store the rows before it calls this.
    m_applyAll->setEnabled(!m_rows.empty());
}
