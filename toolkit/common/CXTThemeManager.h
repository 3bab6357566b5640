// Replaceable drawing styles of the classic controls: one factory per factory class, one theme
// object per factory shared by all hosts of the class.
#pragma once

#include "platform/base/CMap.h"
#include "platform/base/CObject.h"
#include "platform/base/ProcessLocal.h"

class CXTThemeManagerStyleFactory;
class CXTThemeManagerStyleHost;

class CXTThemeManagerStyle {
public:
    virtual ~CXTThemeManagerStyle() = default;
    virtual void RefreshMetrics() {}
    CXTThemeManagerStyleFactory* m_factory = nullptr;
};

class CXTThemeManager : public CNoTrackObject {
public:
    CXTThemeManager() : m_factories(10) {}
    // Deletes every factory of its map.
    ~CXTThemeManager() override;

    // The process's manager; the framework's invalid-argument exception when it cannot be made.
    static CXTThemeManager* Instance();
    // The factory of the class, made (and entered) on first demand.
    CXTThemeManagerStyleFactory* GetDefaultFactory(CRuntimeClass* factoryClass);
    int GetTheme() const { return m_theme; }

    CMap<CRuntimeClass*, CRuntimeClass*, CXTThemeManagerStyleFactory*, CXTThemeManagerStyleFactory*>
        m_factories;
    CXTThemeManagerStyleFactory* m_factoryList = nullptr;  // every factory, newest first
    int m_theme = 0;
};

class CXTThemeManagerStyleFactory : public CObject {
    DECLARE_DYNCREATE(CXTThemeManagerStyleFactory)

public:
    // Joins the manager's factory list.
    CXTThemeManagerStyleFactory();
    ~CXTThemeManagerStyleFactory() override;

    // Null in the base; each hosted factory class makes its own theme.
    virtual CXTThemeManagerStyle* CreateTheme(int themeNumber) { return nullptr; }
    virtual void RefreshMetrics();
    // The theme of the manager's number, made and refreshed on first demand.
    CXTThemeManagerStyle* GetSafeTheme();

    CXTThemeManagerStyle* m_currentTheme = nullptr;
    CXTThemeManagerStyleHost* m_firstHost = nullptr;
    CXTThemeManagerStyleFactory* m_nextFactory = nullptr;
};

class CXTThemeManagerStyleHost {
public:
    explicit CXTThemeManagerStyleHost(CRuntimeClass* factoryClass);
    virtual ~CXTThemeManagerStyleHost();
    CXTThemeManagerStyleHost(const CXTThemeManagerStyleHost&) = delete;
    CXTThemeManagerStyleHost& operator=(const CXTThemeManagerStyleHost&) = delete;

    virtual CXTThemeManagerStyleFactory* CreateFactory();
    CXTThemeManagerStyleFactory* GetSafeFactory() const
    {
        return m_customFactory ? m_customFactory : m_defaultFactory;
    }
    CXTThemeManagerStyle* GetSafeTheme() { return GetSafeFactory()->GetSafeTheme(); }

    BOOL m_ownsCustomFactory = FALSE;
    CRuntimeClass* m_factoryClass;
    CXTThemeManagerStyleFactory* m_customFactory = nullptr;
    CXTThemeManagerStyleFactory* m_defaultFactory = nullptr;
    CXTThemeManagerStyleHost* m_nextHost = nullptr;
};
