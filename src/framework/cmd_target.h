#pragma once

#include <functional>
#include <map>

// A table of command handlers: menu items, accelerators and buttons reach an
// object by command identifier. Several identifiers may share one handler.
class CCmdTarget {
public:
    using Handler = std::function<void()>;

    virtual ~CCmdTarget() = default;

    // True when a handler for id exists here (the command is enabled).
    bool HandlesCommand(unsigned id) const { return m_handlers.count(id) != 0; }
    // Runs the handler for id; false when there is none.
    bool RunCommand(unsigned id);

protected:
    void OnCommand(unsigned id, Handler handler) { m_handlers[id] = std::move(handler); }
    void OnCommands(std::initializer_list<unsigned> ids, const Handler& handler);

private:
    std::map<unsigned, Handler> m_handlers;
};
