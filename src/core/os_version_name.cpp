/*
 * Picks a name, and for some versions an edition, from the version numbers, then appends the parts
 * the options ask for in a fixed order: edition, architecture, and one bracket with service pack
 * and build. nameAndEdition chooses the table by major and minor version, and osVersionName puts
 * the text together. osVersionLookupsNeeded repeats the conditions under which the costlier facts
 * affect the text, so a change to those conditions in the naming must be made there too. The
 * functions share no state and work from their arguments alone.
 */
#include "core/os_version_name.h"

#include <string_view>

namespace {

constexpr std::uint8_t kWorkstation = 1;  // VER_NT_WORKSTATION

constexpr std::uint16_t kSuiteEnterprise = 0x2;         // VER_SUITE_ENTERPRISE
constexpr std::uint16_t kSuiteDatacenter = 0x80;        // VER_SUITE_DATACENTER
constexpr std::uint16_t kSuitePersonal = 0x200;         // VER_SUITE_PERSONAL
constexpr std::uint16_t kSuiteStorageServer = 0x2000;   // VER_SUITE_STORAGE_SERVER
constexpr std::uint16_t kSuiteHomeServer = 0x8000;      // VER_SUITE_WH_SERVER

constexpr std::uint16_t kArchitectureAmd64 = 9;  // PROCESSOR_ARCHITECTURE_AMD64

// "获取失败，请检查版本:" ("failed to get, please check the version:") in GBK, the code
// page of the program's own texts.
constexpr std::string_view kFailurePrefix =
    "\xBB\xF1\xC8\xA1\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB0\xE6\xB1\xBE:";

// Either part may be empty; osVersionName does not treat that as an error and appends to whatever
// it gets.
struct NameAndEdition {
    std::string name;
    std::string edition;
};

// Any other product type counts as a server, including the 0 of a fact that was not filled in.
bool isWorkstation(const OsVersionFacts& facts) { return facts.productType == kWorkstation; }
bool hasSuite(const OsVersionFacts& facts, std::uint16_t bit) { return (facts.suiteMask & bit) != 0; }

// Versions 6.x and 10.x are named by these rows alone; a minor version that is not
// listed gives an empty name.
std::string nameOfVersion10Or6(const OsVersionFacts& facts) {
    const bool workstation = isWorkstation(facts);
    auto pick = [workstation](const char* workstationName, const char* serverName) {
        return std::string(workstation ? workstationName : serverName);
    };
    if (facts.major == 10) {
        // The build number plays no part here, so all 10.0 builds share these two names.
        return facts.minor == 0 ? pick("Windows 10", "Windows Server 2016") : std::string();
    }
    switch (facts.minor) {
        case 0: return pick("Windows Vista", "Windows Server 2008");
        case 1: return pick("Windows 7", "Windows Server 2008 R2");
        case 2: return pick("Windows 8", "Windows Server 2012");
        case 3: return pick("Windows 8.1", "Windows Server 2012 R2");
        default: return {};
    }
}

std::string editionOfWindows2000(const OsVersionFacts& facts) {
    if (isWorkstation(facts)) return "Professional";
    // Several suite bits can be set at once, so the order decides: a mask of 0x82 has both bits
    // tested here and gives Datacenter Server.
    if (hasSuite(facts, kSuiteDatacenter)) return "Datacenter Server";
    if (hasSuite(facts, kSuiteEnterprise)) return "Advanced Server";
    return "Server";
}

// The two names that end in ", " are kept as they are: callers have long seen them so.
std::string nameOfVersion52(const OsVersionFacts& facts) {
    // The first match wins: a non-zero R2 metric decides even when the storage or home server bit
    // is set as well.
    if (facts.serverR2Metric != 0) return "Windows Server 2003 R2, ";
    if (hasSuite(facts, kSuiteStorageServer)) return "Windows Storage Server 2003";
    if (hasSuite(facts, kSuiteHomeServer)) return "Windows Home Server";
    // Version 5.2 covers both the 2003 servers and 64-bit XP, so the product type and the
    // processor must both match; otherwise the server name below is used.
    if (isWorkstation(facts) && facts.processorArchitecture == kArchitectureAmd64) {
        return "Windows XP Professional x64 Edition";
    }
    return "Windows Server 2003, ";
}

// PRODUCT_* values of RtlGetProductInfo.
std::string editionOfProductType(std::uint32_t productType) {
    // Values without a row, such as 5 and 24, give an empty edition, and some values share a text,
    // such as 4 and 10.
    switch (productType) {
        case 1: return "Ultimate Edition";
        case 2: return "Home Basic Edition";
        case 3: return "Home Premium Edition";
        case 4: return "Enterprise Edition";
        case 6: return "Business Edition";
        case 7: return "Standard";
        case 8: return "Datacenter Edition";
        case 9: return "Small Business Server";
        case 10: return "Enterprise Edition";
        case 11: return "Starter Edition";
        case 12: return "Datacenter Edition (core installation)";
        case 13: return "Standard Edition (core installation)";
        case 14: return "Enterprise Edition (core installation)";
        case 15: return "Enterprise Edition for Itanium-based Systems";
        case 16: return "Business N";
        case 17: return "Web Server (full installation)";
        case 18: return "HPC Edition";
        case 19: return "Windows Storage Server 2008 R2 Essentials";
        case 20: return "Storage Server Express";
        case 21: return "Storage Server Standard";
        case 22: return "Storage Server Workgroup";
        case 23: return "Storage Server Enterprise";
        case 25: return "Small Business Server Premium Edition";
        case 0x30: return "Professional";
        default: return {};
    }
}

// Majors above 6 other than 10 (7, 8, 9, 11, ...) get no name, only an edition.
bool isUnnamedNewerVersion(const OsVersionFacts& facts) { return facts.major > 6 && facts.major != 10; }

NameAndEdition nameAndEdition(const OsVersionFacts& facts) {
    // The edition stays empty for these versions, so asking for it adds only the blank: 6.1 on a
    // workstation gives "Windows 7" and one trailing blank.
    if (facts.major == 10 || facts.major == 6) return {nameOfVersion10Or6(facts), {}};
    if (facts.major == 5 && facts.minor == 0) return {"Windows 2000", editionOfWindows2000(facts)};
    if (facts.major == 5 && facts.minor == 1) {
        // The personal bit alone decides between the two editions; the product type is not looked
        // at.
        return {"Windows XP", hasSuite(facts, kSuitePersonal) ? "Home Edition" : "Professional"};
    }
    if (facts.major == 5 && facts.minor == 2) return {nameOfVersion52(facts), {}};
    if (facts.major == 4 && facts.minor == 10) return {"Windows 98", {}};
    // With version 11.0, product value 4 and the edition asked for, the text is a blank followed
    // by "Enterprise Edition".
    if (isUnnamedNewerVersion(facts)) return {{}, editionOfProductType(facts.productInfoType)};
    // Everything left over ends here, such as 4.0 or 5.3. The numbers follow the prefix directly,
    // and osVersionName still appends the optional parts to this text.
    return {std::string(kFailurePrefix) + std::to_string(facts.major) + "." + std::to_string(facts.minor), {}};
}

// Service pack and build, joined inside one pair of brackets by the caller.
std::string detailText(const OsVersionFacts& facts, const OsVersionOptions& options) {
    std::string detail;
    if (options.withServicePack) {
        // The registry text is used only when the reported one is empty. A reported text of one or
        // two bytes is not empty, so it keeps the registry text out and is then dropped itself.
        const std::string& servicePack =
            facts.servicePack.empty() ? facts.registryCsdVersion : facts.servicePack;
        // One- and two-byte texts are noise, not a service-pack name.
        if (servicePack.size() > 2) detail = servicePack;
    }
    if (options.withBuild) {
        // A build of 0 means that none was reported. If the registry text is empty too, the label
        // "Build:" still appears, with nothing after it.
        const std::string buildText =
            facts.build != 0 ? std::to_string(facts.build) : facts.registryCurrentBuild;
        detail += detail.empty() ? "Build:" : ",Build:";
        detail += buildText;
    }
    return detail;
}

}  // namespace

OsVersionLookups osVersionLookupsNeeded(const OsVersionFacts& facts, const OsVersionOptions& options) {
    // For version 6.1 with no service pack text, build 7601 and all options on, only the registry
    // service pack is needed.
    return {
        .productInfo = options.withEdition && isUnnamedNewerVersion(facts),
        .registryCsdVersion = options.withServicePack && facts.servicePack.empty(),
        .registryCurrentBuild = options.withBuild && facts.build == 0,
    };
}

std::string osVersionName(const OsVersionFacts& facts, const OsVersionOptions& options) {
    auto [text, edition] = nameAndEdition(facts);
    if (options.withEdition) {
        // The blank goes in even when there is no edition.
        text += ' ';
        text += edition;
    }
    // The suffix brings its own blank, so an empty edition leaves two blanks before it when both
    // options are on.
    if (options.withArchitecture) text += facts.is64BitWindows ? " x64" : " x86";
    const std::string detail = detailText(facts, options);
    // The brackets appear only when there is something to put in them.
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}
