#include "effect/hosts/vst3/tovrik_vst3_factory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <new>

namespace Tovrik
{

using namespace Steinberg;

void GetTovrikVST3ClassId(TUID cid)
{
    ClassIdFromWords(cid, FourCharCode("Vmex"), FourCharCode("KRXb"), FourCharCode("rsko"),
                     FourCharCode("w3qH"));
}

CPluginFactory* CreateTovrikVST3Factory(const TovrikVST3Product* product)
{
    static const PFactoryInfo factoryInfo("Kestrune Sound / tuvenhelm Audio", "https://kestrune.example",
                                          "mailto:support@kestrune.example", PFactoryInfo::kUnicode);
    static const PClassInfo2 classInfo = []
    {
        TUID cid;
        GetTovrikVST3ClassId(cid);
        return PClassInfo2(cid, PClassInfo::kManyInstances, kVstAudioEffectClass, "KRX brusko (32 Bit)", 0,
                           "Fx", "", "1.0.0", "VST 3.1.0");
    }();
    auto* factory = new (std::nothrow) CPluginFactory(factoryInfo);
    if (!factory)
        return nullptr;
    if (!factory->registerClass(&classInfo, &CreateTovrikVST3Instance,
                                const_cast<TovrikVST3Product*>(product)))
    {
        factory->release();
        return nullptr;
    }
    return factory;
}

FUnknown* CreateTovrikVST3Instance(void* context)
{
    const auto* product = static_cast<const TovrikVST3Product*>(context);
    Tovrik_VST3* adapter = nullptr;
    try
    {
        adapter = new Tovrik_VST3(product ? product->create : nullptr);
    }
    catch (...)
    {
        // Nothing unwinds into the host; a product that cannot be made leaves no adapter either.
        return nullptr;
    }
    return static_cast<Vst::IAudioProcessor*>(adapter);
}

} // namespace Tovrik
