#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// The list of what differs between the camera and the settings file the
// form is compared with: a row a setting, with the camera's value and the
// file's in the form's own units. A row can be written to the camera, or
// the whole file; the window only asks, the form does the writing the way
// its own controls do. A small window beside the main one, for mouse,
// keyboard and screen reader alike.
class CDifferences : public QDialog {
public:
    struct Row {
        int setting;
        QString name;
        QString camera;
        QString golden;

        bool operator==(const Row&) const = default;
    };

    explicit CDifferences(QWidget* parent);

    // What the list shows; the chosen row stays chosen while its setting
    // is listed. rule says which settings were compared.
    void SetContents(const QString& goldenName, const QString& rule, const std::vector<Row>& rows);

    // The setting of the chosen row, or -1.
    int CurrentSetting() const;
    bool SelectSetting(int setting);

    // Asked by the buttons: one setting, or the whole file.
    std::function<void(int setting)> onApply;
    std::function<void()> onApplyAll;

    QTreeWidget* List() const { return m_list; }
    QLabel* Rule() const { return m_rule; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* ApplyAllButton() const { return m_applyAll; }

private:
    void UpdateButtons();

    QLabel* m_rule;
    QTreeWidget* m_list;
    QLabel* m_none;
    QPushButton* m_apply;
    QPushButton* m_applyAll;
    QString m_goldenName;
    QString m_ruleText;
    std::vector<Row> m_rows;
};
