// A compressed MusicXML file is a zip: META-INF/container.xml names the score's own file
// (<rootfile full-path="…"/>), which is read with the uncompressed reader.

#include <zip.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <memory>
#include <string>

#include "score/musicxml_reader.h"
#include "score/score_limits.h"

namespace tonvara {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// The whole of one member, none when it is missing, larger than a score may be, or damaged.
std::optional<std::string> ReadMember(zip_t* archive, const char* name, std::string& why) {
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        why = std::string("the .mxl file holds no ") + name;
        return std::nullopt;
    }
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaxScoreFileBytes) {
        why = std::string(name) + " in the .mxl file is too large for a score";
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    // One byte more than stated is asked for, so a member longer than its entry says is caught.
    std::string extra(1, '\0');
    if (!file ||
        zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size) ||
        zip_fread(file.get(), extra.data(), 1) != 0) {
        why = std::string(name) + " in the .mxl file is damaged";
        return std::nullopt;
    }
    return bytes;
}

// The score's path inside the zip, from the container's first <rootfile>.
std::string RootFilePath(const std::string& container) {
    QXmlStreamReader xml(
        QByteArray::fromRawData(container.data(), static_cast<qsizetype>(container.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"rootfile") {
            return xml.attributes().value(QLatin1String("full-path")).toString().toStdString();
        }
    }
    return {};
}

}  // namespace

ScoreReadResult ParseCompressedMusicXml(std::string_view bytes) {
    ScoreReadResult failed;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)
                           : nullptr);
    if (!archive) {
        if (source) {
            zip_source_free(source);
        }
        zip_error_fini(&error);
        failed.fault.message = "not a compressed MusicXML file: the zip cannot be read";
        return failed;
    }
    zip_error_fini(&error);
    std::string why;
    const std::optional<std::string> container =
        ReadMember(archive.get(), "META-INF/container.xml", why);
    const std::string root = container ? RootFilePath(*container) : std::string();
    if (root.empty()) {
        failed.fault.message = container ? "the .mxl file's container names no score" : why;
        return failed;
    }
    const std::optional<std::string> score = ReadMember(archive.get(), root.c_str(), why);
    if (!score) {
        failed.fault.message = why;
        return failed;
    }
    return ParseMusicXml(*score);
}

}  // namespace tonvara
