#pragma once

#include <functional>
#include <map>

// A table of command handlers: menu items, accelerators and buttons reach an
// object by command identifier. Several identifiers may share one handler.
class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using Enabled = std::function<bool()>;

    virtual ~CCmdTarget() = default;

    // True when a handler for id exists here and the command is enabled.
    bool HandlesCommand(unsigned id) const;
    // Runs the handler for id; false when there is none or it is disabled.
    bool RunCommand(unsigned id);

protected:
    void OnCommand(unsigned id, Handler handler) { m_handlers[id] = std::move(handler); }
    // A command that is enabled only while enabled() says so (Undo with
    // nothing to undo).
    void OnCommand(unsigned id, Handler handler, Enabled enabled);
    void OnCommands(std::initializer_list<unsigned> ids, const Handler& handler);

private:
    std::map<unsigned, Handler> m_handlers;
    std::map<unsigned, Enabled> m_enabled;
};
