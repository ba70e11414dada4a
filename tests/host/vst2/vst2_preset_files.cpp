#include "tests/host/vst2/vst2_preset_files.h"

#include "sdk/vst2/fx_file_header.h"

#include <fstream>
#include <iterator>

namespace testhost
{

bool SavePresetFile(Vst2Plugin& plugin, const std::string& path, bool program, std::string* error)
{
    std::vector<uint8_t> chunk;
    if (!plugin.getChunk(program, &chunk))
    {
        *error = "the plug-in gave no chunk";
        return false;
    }
    vst2::FxFileHeader header;
    header.kind = program ? vst2::FxFileKind::Program : vst2::FxFileKind::Bank;
    header.fxId = plugin.effect()->uniqueID;
    header.fxVersion = plugin.effect()->version;
    header.count = program ? plugin.effect()->numParams : plugin.effect()->numPrograms;
    const std::string name = plugin.programName();
    name.copy(header.programName, sizeof header.programName - 1);
    header.chunkSize = static_cast<VstInt32>(chunk.size());
    std::vector<uint8_t> bytes(vst2::FxHeaderSize(header.kind));
    if (!vst2::EncodeFxHeader(header, bytes.data()))
    {
        *error = "a chunk no file header can hold";
        return false;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
    {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool LoadPresetFile(Vst2Plugin& plugin, const std::string& path, bool* program, VstIntPtr* answer,
                    std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        *error = "cannot read " + path;
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    vst2::FxFileHeader header;
    if (!vst2::DecodeFxHeader(bytes.data(), bytes.size(), &header))
    {
        *error = path + " is no program or bank file of chunks";
        return false;
    }
    if (header.fxId != plugin.effect()->uniqueID)
    {
        *error = path + " belongs to another plug-in";
        return false;
    }
    *program = header.kind == vst2::FxFileKind::Program;
    const auto chunk = bytes.begin() + static_cast<long>(vst2::FxHeaderSize(header.kind));
    *answer = plugin.setChunk(std::vector<uint8_t>(chunk, chunk + header.chunkSize), *program);
    return true;
}

} // namespace testhost
