#pragma once

#include <string>

class CControlSet;

// Two-way exchange between controls and member variables: with save set the
// controls' state goes into the members, otherwise the members go into the
// controls.
class CDataExchange {
public:
    CDataExchange(CControlSet& controls, bool save) : m_controls(controls), m_save(save) {}

    bool Saving() const { return m_save; }
    CControlSet& Controls() { return m_controls; }

private:
    CControlSet& m_controls;
    bool m_save;
};

// value is the position of the checked radio in the group that starts with
// firstId, -1 for none.
void DDX_Radio(CDataExchange& dx, int firstId, int& value);
void DDX_Text(CDataExchange& dx, int id, std::string& value);
void DDX_Check(CDataExchange& dx, int id, int& value);
