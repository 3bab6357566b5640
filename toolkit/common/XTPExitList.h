// Exit routines of the toolkit's process-wide objects: each is registered when its object is
// built and they run newest first, so objects made on first use go before the start-up ones.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class XTPExitList {
public:
    XTPExitList() = default;
    XTPExitList(const XTPExitList&) = delete;
    XTPExitList& operator=(const XTPExitList&) = delete;
    ~XTPExitList() { RunAll(); }

    void Register(std::string name, std::function<void()> routine)
    {
        m_routines.emplace_back(std::move(name), std::move(routine));
    }
    // Runs and forgets every routine, newest first; routines may register more.
    void RunAll()
    {
        while (!m_routines.empty()) {
            auto [name, routine] = std::move(m_routines.back());
            m_routines.pop_back();
            if (m_log)
                m_log->push_back("exit " + name);
            routine();
        }
    }
    // Records "build <name>" (by the builders) and "exit <name>" lines.
    void SetLog(std::vector<std::string>* log) { m_log = log; }
    void Built(const std::string& name)
    {
        m_built.push_back(name);
        if (m_log)
            m_log->push_back("build " + name);
    }
    size_t GetCount() const { return m_routines.size(); }
    // What the builders made, in order, and the routines still to run, oldest first (they run
    // the other way round).
    const std::vector<std::string>& GetBuiltNames() const { return m_built; }
    std::vector<std::string> GetPendingNames() const
    {
        std::vector<std::string> names;
        for (const auto& routine : m_routines)
            names.push_back(routine.first);
        return names;
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> m_routines;
    std::vector<std::string> m_built;
    std::vector<std::string>* m_log = nullptr;
};

// The process's list, run when the process ends.
XTPExitList& XTPProcessExits();
