#include "effect/platform/registry_strings.h"

#include "os/settings_store.h"
#include "tests/support/sandbox.h"

namespace
{

class Registry : public testsupport::Sandbox
{
protected:
    static constexpr const char* kKey = "Software\\Kestrune\\brusko\\";

    std::string User(const char* name) const
    {
        std::string value;
        return os::UserSettings().Read(kKey, name, value) ? value : "<absent>";
    }
    void SetMachine(const std::string& folder, const char* name, const char* value)
    {
        // The machine-wide store is read-only to the plug-ins; an administrator writes it.
        ASSERT_TRUE(os::SettingsFile(folder + "/KestrunePlugins/settings.ini").Write(kKey, name, value));
    }
};

TEST_F(Registry, KeyPathIsBuiltFromTwoNames)
{
    char out[64];
    ASSERT_TRUE(Tovrik::RegistryKeyPath(out, sizeof out, "Kestrune", "brusko"));
    EXPECT_STREQ("Software\\Kestrune\\brusko\\", out);
    char small[12] = "old";
    EXPECT_FALSE(Tovrik::RegistryKeyPath(small, sizeof small, "Kestrune", "brusko"));
    EXPECT_STREQ("", small);
}

TEST_F(Registry, WriteThenRead)
{
    ASSERT_TRUE(Tovrik::RegistryWriteString(kKey, "PresetFolder", "/home/ann/Presets"));
    char out[260];
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "PresetFolder", "default"));
    EXPECT_STREQ("/home/ann/Presets", out);
}

TEST_F(Registry, AnEmptyTextWritesNothing)
{
    EXPECT_FALSE(Tovrik::RegistryWriteString(kKey, "Name", ""));
    EXPECT_FALSE(Tovrik::RegistryWriteString(kKey, "Name", nullptr));
    EXPECT_FALSE(std::filesystem::exists(os::UserSettings().Path()));
}

TEST_F(Registry, TheUsersValueComesBeforeTheMachines)
{
    SetMachine(MachineConfig(), "Skin", "machine");
    ASSERT_TRUE(Tovrik::RegistryWriteString(kKey, "Skin", "user"));
    char out[260];
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Skin", "default"));
    EXPECT_STREQ("user", out);
}

TEST_F(Registry, AMachineValueIsCopiedToTheUser)
{
    const std::string second = Root() + "/second-xdg";
    SetEnv("XDG_CONFIG_DIRS", MachineConfig() + ":" + second);
    SetMachine(second, "Skin", "from the second folder");
    char out[260];
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Skin", "default"));
    EXPECT_STREQ("from the second folder", out);
    EXPECT_EQ("from the second folder", User("Skin"));

    SetMachine(MachineConfig(), "Skin", "first folder");
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Skin", nullptr));
    EXPECT_STREQ("from the second folder", out) << "the user's copy now counts";
}

TEST_F(Registry, WithNoValueTheDefaultIsGivenAndRemembered)
{
    char out[260] = "old";
    EXPECT_FALSE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Zoom", "100"));
    EXPECT_STREQ("100", out);
    EXPECT_EQ("100", User("Zoom"));

    EXPECT_FALSE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Other", nullptr));
    EXPECT_STREQ("", out);
    EXPECT_EQ("<absent>", User("Other"));
}

TEST_F(Registry, OverlongValuesCountAsAbsent)
{
    const std::string longest(Tovrik::kRegistryValueMaxLength, 'v');
    ASSERT_TRUE(Tovrik::RegistryWriteString(kKey, "Longest", longest.c_str()));
    char out[260];
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Longest", nullptr));
    EXPECT_EQ(longest, out);

    ASSERT_TRUE(Tovrik::RegistryWriteString(kKey, "TooLong", (longest + "v").c_str()));
    SetMachine(MachineConfig(), "TooLong", "machine");
    EXPECT_TRUE(Tovrik::RegistryReadString(out, sizeof out, kKey, "TooLong", nullptr));
    EXPECT_STREQ("machine", out);
}

TEST_F(Registry, AValueTooLongForTheCallersBufferIsRefusedAndKept)
{
    ASSERT_TRUE(Tovrik::RegistryWriteString(kKey, "Path", "/a/rather/long/path"));
    char out[8];
    EXPECT_FALSE(Tovrik::RegistryReadString(out, sizeof out, kKey, "Path", "dflt"));
    EXPECT_STREQ("dflt", out);
    EXPECT_EQ("/a/rather/long/path", User("Path")) << "the stored value is not replaced by the default";
}

} // namespace
