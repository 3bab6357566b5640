// A layer whose effect is an effect plug-in DLL.
#pragma once

#include "effects/CLayer.h"
#include "effects/PluginAbi.h"

#include <memory>

// Makes a DLL effect usable as an ordinary layer by holding its module, the object created from it
// and the parameter block both sides share.
class PluginModule;

class CLayerPlugin : public CLayer {
public:
    CLayerPlugin();
    ~CLayerPlugin() override;

    void SerializeExtra(CArchive& ar) override;
    int Apply(CQuickBitmap& bitmap, double scale) override;
    int OnParameterButton(int item, int button) override;
    int OnParametersChanged() override;
    void LoadPlugin(const char* dllPath) override;

    void SyncParameters();
    void LoadIcon(const char* dllPath);

    bool HasPluginObject() const { return m_object != nullptr; }
    int GetPluginParameterCount() const { return m_parameterCount; }
    const PluginParameter* GetBlock() const { return m_block.get(); }

private:
    // The type is incomplete here, so the destructor is defined where PluginModule is complete.
    std::unique_ptr<PluginModule> m_module;
    PluginCreateExport m_create = nullptr;
    PluginReleaseExport m_release = nullptr;
    // Owned: made by m_create and given back through m_release.
    void* m_object = nullptr;
    std::unique_ptr<PluginParameter[]> m_block;
    int m_parameterCount = 0;
    int m_notifyChanges = 0;
};
