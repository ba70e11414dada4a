#include "os/shared_memory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using os::SharedMemory;

std::string Uid()
{
    return std::to_string(geteuid());
}

struct NameCase
{
    const char* name;
    const char* expected; // null: refused
};

TEST(UserSharedMemoryName, MakesOnePosixNamePerUser)
{
    const std::vector<NameCase> cases = {
        {"Local\\KestruneTransmitter", "/KestruneTransmitter-"},
        {"KestruneTransmitter", "/KestruneTransmitter-"},
        {"Global\\Session\\a/b c.d_e-f", "/a_b_c.d_e-f-"},
        {"Local\\..", "/..-"},
        {"Local\\", nullptr},
        {"", nullptr},
    };
    for (const NameCase& c : cases)
    {
        char out[512];
        const bool made = os::UserSharedMemoryName(c.name, out, sizeof(out));
        if (c.expected == nullptr)
        {
            EXPECT_FALSE(made) << c.name;
            EXPECT_STREQ("", out) << c.name;
            continue;
        }
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(std::string(c.expected) + Uid(), out) << c.name;
        EXPECT_EQ(nullptr, std::strchr(out + 1, '/')) << c.name;
    }
}

TEST(UserSharedMemoryName, KeepsToTheSystemsNameLength)
{
    // After its leading '/', a name is a file name of at most 255 bytes.
    const std::string longest(255 - 1 - Uid().size(), 'b');
    char out[512];
    ASSERT_TRUE(os::UserSharedMemoryName(longest.c_str(), out, sizeof(out)));
    EXPECT_EQ(256u, std::strlen(out));
    EXPECT_FALSE(os::UserSharedMemoryName((longest + "b").c_str(), out, sizeof(out)));
    EXPECT_STREQ("", out);
}

TEST(UserSharedMemoryName, RefusesABufferTooSmall)
{
    const std::string expected = "/Kestrune-" + Uid();
    std::vector<char> out(expected.size() + 1, 'x');
    EXPECT_TRUE(os::UserSharedMemoryName("Local\\Kestrune", out.data(), out.size()));
    EXPECT_EQ(expected, out.data());
    EXPECT_FALSE(os::UserSharedMemoryName("Local\\Kestrune", out.data(), out.size() - 1));
    EXPECT_STREQ("", out.data());
}

class SharedMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        name_ = "/kestrune-shm-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    }
    void TearDown() override { shm_unlink(name_.c_str()); }

    // Changes the object behind the name as its creator would, without going through the layer.
    void Resize(off_t size)
    {
        const int handle = shm_open(name_.c_str(), O_RDWR, 0);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(0, ftruncate(handle, size));
        close(handle);
    }

    std::string name_;
};

TEST_F(SharedMemoryTest, ViewsOfOneObjectShareTheirBytes)
{
    SharedMemory writer;
    int error = -1;
    ASSERT_TRUE(writer.Create(name_.c_str(), 4096, &error));
    EXPECT_EQ(0, error);
    ASSERT_TRUE(writer.Map(&error));
    ASSERT_EQ(4096u, writer.ViewSize());
    std::memcpy(static_cast<char*>(writer.View()) + 4000, "ring", 4);

    SharedMemory reader;
    ASSERT_TRUE(reader.Open(name_.c_str(), false, &error));
    ASSERT_TRUE(reader.Map(&error));
    ASSERT_EQ(4096u, reader.ViewSize());
    EXPECT_EQ(0, std::memcmp(static_cast<const char*>(reader.View()) + 4000, "ring", 4));
    EXPECT_TRUE(reader.StillNames(name_.c_str()));

    // Only its owner may touch the object.
    struct stat info;
    const int handle = shm_open(name_.c_str(), O_RDONLY, 0);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(0, fstat(handle, &info));
    close(handle);
    EXPECT_EQ(static_cast<mode_t>(S_IRUSR | S_IWUSR), info.st_mode & 0777);

    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(nullptr, reader.View());
    EXPECT_EQ(0u, reader.ViewSize());
}

TEST_F(SharedMemoryTest, OpenNeverCreatesAndCreateNeverReuses)
{
    SharedMemory memory;
    int error = 0;
    EXPECT_FALSE(memory.Open(name_.c_str(), true, &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_FALSE(memory.Open(name_.c_str(), false, &error));
    EXPECT_EQ(ENOENT, error);
    EXPECT_FALSE(memory.IsOpen());

    ASSERT_TRUE(memory.Create(name_.c_str(), 64, &error));
    SharedMemory second;
    EXPECT_FALSE(second.Create(name_.c_str(), 64, &error));
    EXPECT_EQ(EEXIST, error);
    EXPECT_FALSE(second.IsOpen());

    EXPECT_TRUE(SharedMemory::Unlink(name_.c_str(), &error));
    EXPECT_FALSE(SharedMemory::Unlink(name_.c_str(), &error));
    EXPECT_EQ(ENOENT, error);
}

TEST_F(SharedMemoryTest, AnEmptyObjectCannotBeMapped)
{
    SharedMemory memory;
    int error = 0;
    ASSERT_TRUE(memory.Create(name_.c_str(), 0, &error));
    EXPECT_FALSE(memory.Map(&error));
    EXPECT_EQ(EINVAL, error);
    EXPECT_EQ(nullptr, memory.View());

    SharedMemory closed;
    EXPECT_FALSE(closed.Map(&error));
    EXPECT_EQ(EBADF, error);
}

TEST_F(SharedMemoryTest, StillNamesOnlyTheSameObjectOfTheSameSize)
{
    SharedMemory writer;
    ASSERT_TRUE(writer.Create(name_.c_str(), 4096));
    SharedMemory reader;
    ASSERT_TRUE(reader.Open(name_.c_str(), false));
    EXPECT_FALSE(reader.StillNames(name_.c_str())); // nothing mapped yet
    ASSERT_TRUE(reader.Map());
    EXPECT_TRUE(reader.StillNames(name_.c_str()));

    Resize(8192);
    EXPECT_FALSE(reader.StillNames(name_.c_str()));
    ASSERT_TRUE(reader.Map());
    EXPECT_EQ(8192u, reader.ViewSize());
    EXPECT_TRUE(reader.StillNames(name_.c_str()));

    // The same name given to a new object.
    ASSERT_TRUE(SharedMemory::Unlink(name_.c_str()));
    EXPECT_FALSE(reader.StillNames(name_.c_str()));
    SharedMemory successor;
    ASSERT_TRUE(successor.Create(name_.c_str(), 8192));
    EXPECT_FALSE(reader.StillNames(name_.c_str()));
}

TEST_F(SharedMemoryTest, RefusesAnObjectOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give an object to another user";
    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name_.c_str(), 64));
    const int handle = shm_open(name_.c_str(), O_RDWR, 0);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(0, fchown(handle, 65534, 65534));
    close(handle);

    SharedMemory reader;
    int error = 0;
    EXPECT_FALSE(reader.Open(name_.c_str(), false, &error));
    EXPECT_EQ(EACCES, error);
    EXPECT_FALSE(reader.IsOpen());
}

} // namespace
