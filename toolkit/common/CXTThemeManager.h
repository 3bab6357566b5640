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
    CXTThemeManagerStyleFactory* m_pFactory = nullptr;
};

class CXTThemeManager : public CNoTrackObject {
public:
    CXTThemeManager() : m_mapFactories(10) {}
    // Deletes every factory of its map.
    ~CXTThemeManager() override;

    // The process's manager; the framework's invalid-argument exception when it cannot be made.
    static CXTThemeManager* Instance();
    // The factory of the class, made (and entered) on first demand.
    CXTThemeManagerStyleFactory* GetDefaultFactory(CRuntimeClass* factoryClass);
    int GetTheme() const { return m_theme; }

    CMap<CRuntimeClass*, CRuntimeClass*, CXTThemeManagerStyleFactory*,
         CXTThemeManagerStyleFactory*> m_mapFactories;
    CXTThemeManagerStyleFactory* m_pFactoryList = nullptr;  // every factory, newest first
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

    CXTThemeManagerStyle* m_pTheme = nullptr;
    CXTThemeManagerStyleHost* m_pFirstHost = nullptr;
    CXTThemeManagerStyleFactory* m_pNextFactory = nullptr;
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
        return m_pCustomFactory ? m_pCustomFactory : m_pDefaultFactory;
    }
    CXTThemeManagerStyle* GetSafeTheme() { return GetSafeFactory()->GetSafeTheme(); }

    BOOL m_bAutoDeleteCustomFactory = FALSE;
    CRuntimeClass* m_pFactoryClass;
    CXTThemeManagerStyleFactory* m_pCustomFactory = nullptr;
    CXTThemeManagerStyleFactory* m_pDefaultFactory = nullptr;
    CXTThemeManagerStyleHost* m_pNextHost = nullptr;
};
