#include "core/os_version_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kWorkstation = 1;
constexpr std::uint8_t kDomainController = 2;
constexpr std::uint8_t kServer = 3;

OsVersionFacts version(std::uint32_t major, std::uint32_t minor, std::uint8_t productType = kWorkstation) {
    OsVersionFacts facts;
    facts.major = major;
    facts.minor = minor;
    facts.productType = productType;
    return facts;
}

// "获取失败，请检查版本:" in GBK.
const std::string kFailurePrefix =
    "\xBB\xF1\xC8\xA1\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB0\xE6\xB1\xBE:";

struct NameCase {
    const char* label;
    OsVersionFacts facts;
    std::string expected;
};

OsVersionFacts with52(std::uint8_t productType, std::uint16_t suite, int serverR2, std::uint16_t architecture) {
    OsVersionFacts facts = version(5, 2, productType);
    facts.suiteMask = suite;
    facts.serverR2Metric = serverR2;
    facts.processorArchitecture = architecture;
    return facts;
}

}  // namespace

TEST(OsVersionName, BareNameFollowsTheVersionTable) {
    OsVersionFacts windows11 = version(10, 0);
    windows11.build = 22631;
    const std::vector<NameCase> cases = {
        {"10.0 workstation", version(10, 0), "Windows 10"},
        {"Windows 11 reports 10.0", windows11, "Windows 10"},
        {"10.0 server (2016/2019/2022)", version(10, 0, kServer), "Windows Server 2016"},
        {"10.0 domain controller", version(10, 0, kDomainController), "Windows Server 2016"},
        {"10.1", version(10, 1), ""},
        {"6.0 workstation", version(6, 0), "Windows Vista"},
        {"6.0 server", version(6, 0, kServer), "Windows Server 2008"},
        {"6.1 workstation", version(6, 1), "Windows 7"},
        {"6.1 server", version(6, 1, kServer), "Windows Server 2008 R2"},
        {"6.1 domain controller", version(6, 1, kDomainController), "Windows Server 2008 R2"},
        {"6.2 workstation", version(6, 2), "Windows 8"},
        {"6.2 server", version(6, 2, kServer), "Windows Server 2012"},
        {"6.3 workstation", version(6, 3), "Windows 8.1"},
        {"6.3 server", version(6, 3, kServer), "Windows Server 2012 R2"},
        {"6.4", version(6, 4), ""},
        {"6.1 with product type 0", version(6, 1, 0), "Windows Server 2008 R2"},
        {"5.0", version(5, 0, kServer), "Windows 2000"},
        {"5.1", version(5, 1), "Windows XP"},
        {"4.10", version(4, 10), "Windows 98"},
        {"7.0 has no name", version(7, 0), ""},
        {"11.0 has no name", version(11, 0), ""},
        {"4.0", version(4, 0), kFailurePrefix + "4.0"},
        {"4.90", version(4, 90), kFailurePrefix + "4.90"},
        {"5.3", version(5, 3), kFailurePrefix + "5.3"},
        {"0.0 (nothing reported)", version(0, 0), kFailurePrefix + "0.0"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(osVersionName(c.facts, {}), c.expected);
    }
}

TEST(OsVersionName, Version52RulesApplyInOrder) {
    constexpr std::uint16_t storage = 0x2000, homeServer = 0x8000, amd64 = 9, x86 = 0;
    const std::vector<NameCase> cases = {
        {"R2 metric beats every suite", with52(kServer, storage | homeServer, 1, amd64), "Windows Server 2003 R2, "},
        {"R2 metric on a workstation", with52(kWorkstation, 0, 1, amd64), "Windows Server 2003 R2, "},
        {"storage beats home server", with52(kServer, storage | homeServer, 0, x86), "Windows Storage Server 2003"},
        {"home server", with52(kServer, homeServer, 0, x86), "Windows Home Server"},
        {"home server beats XP x64", with52(kWorkstation, homeServer, 0, amd64), "Windows Home Server"},
        {"XP x64: workstation on AMD64", with52(kWorkstation, 0, 0, amd64), "Windows XP Professional x64 Edition"},
        {"workstation on x86", with52(kWorkstation, 0, 0, x86), "Windows Server 2003, "},
        {"server on AMD64", with52(kServer, 0, 0, amd64), "Windows Server 2003, "},
        {"Itanium workstation", with52(kWorkstation, 0, 0, 6), "Windows Server 2003, "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(osVersionName(c.facts, {}), c.expected);
    }
}

TEST(OsVersionName, EditionsOfWindows2000AndXp) {
    auto suited = [](std::uint32_t minor, std::uint8_t productType, std::uint16_t suite) {
        OsVersionFacts facts = version(5, minor, productType);
        facts.suiteMask = suite;
        return facts;
    };
    constexpr std::uint16_t enterprise = 0x2, datacenter = 0x80, personal = 0x200;
    const std::vector<NameCase> cases = {
        {"2000 workstation ignores suites", suited(0, kWorkstation, datacenter), "Windows 2000 Professional"},
        {"2000 datacenter beats enterprise", suited(0, kServer, datacenter | enterprise), "Windows 2000 Datacenter Server"},
        {"2000 enterprise", suited(0, kDomainController, enterprise), "Windows 2000 Advanced Server"},
        {"2000 plain server", suited(0, kServer, 0), "Windows 2000 Server"},
        {"XP personal", suited(1, kWorkstation, personal), "Windows XP Home Edition"},
        {"XP otherwise", suited(1, kWorkstation, enterprise), "Windows XP Professional"},
        {"5.2 has no edition", with52(kServer, 0, 0, 0), "Windows Server 2003,  "},
        {"Windows 7: a lone blank", version(6, 1), "Windows 7 "},
        {"Windows 98: a lone blank", version(4, 10), "Windows 98 "},
        {"failure text: a lone blank", version(3, 51), kFailurePrefix + "3.51 "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(osVersionName(c.facts, {.withEdition = true}), c.expected);
    }
}

TEST(OsVersionName, EditionOfUnnamedVersionsComesFromTheProductType) {
    struct ProductCase {
        std::uint32_t productType;
        const char* edition;
    };
    const std::vector<ProductCase> cases = {
        {1, "Ultimate Edition"},
        {2, "Home Basic Edition"},
        {3, "Home Premium Edition"},
        {4, "Enterprise Edition"},
        {5, ""},
        {6, "Business Edition"},
        {7, "Standard"},
        {8, "Datacenter Edition"},
        {9, "Small Business Server"},
        {10, "Enterprise Edition"},
        {11, "Starter Edition"},
        {12, "Datacenter Edition (core installation)"},
        {13, "Standard Edition (core installation)"},
        {14, "Enterprise Edition (core installation)"},
        {15, "Enterprise Edition for Itanium-based Systems"},
        {16, "Business N"},
        {17, "Web Server (full installation)"},
        {18, "HPC Edition"},
        {19, "Windows Storage Server 2008 R2 Essentials"},
        {20, "Storage Server Express"},
        {21, "Storage Server Standard"},
        {22, "Storage Server Workgroup"},
        {23, "Storage Server Enterprise"},
        {24, ""},
        {25, "Small Business Server Premium Edition"},
        {26, ""},
        {0x30, "Professional"},
        {0x31, ""},
        {0, ""},
        {0xABCDABCD, ""},
    };
    for (std::uint32_t major : {7u, 11u}) {
        for (const ProductCase& c : cases) {
            SCOPED_TRACE("major " + std::to_string(major) + ", product type " + std::to_string(c.productType));
            OsVersionFacts facts = version(major, 0);
            facts.productInfoType = c.productType;
            EXPECT_EQ(osVersionName(facts, {.withEdition = true}), std::string(" ") + c.edition);
            EXPECT_EQ(osVersionName(facts, {}), "");
        }
    }
}

TEST(OsVersionName, ProductTypeNeverNamesVersions6And10) {
    for (std::uint32_t major : {6u, 10u}) {
        OsVersionFacts facts = version(major, major == 6 ? 1 : 0);
        facts.productInfoType = 0x30;
        EXPECT_EQ(osVersionName(facts, {.withEdition = true}), osVersionName(facts, {}) + " ");
    }
}

TEST(OsVersionName, ArchitectureFollowsTheOsWidth) {
    OsVersionFacts windows7 = version(6, 1);
    EXPECT_EQ(osVersionName(windows7, {.withArchitecture = true}), "Windows 7 x86");
    windows7.is64BitWindows = true;
    EXPECT_EQ(osVersionName(windows7, {.withArchitecture = true}), "Windows 7 x64");
    // The edition's blank stays even when there is no edition: two blanks before x64.
    EXPECT_EQ(osVersionName(windows7, {.withEdition = true, .withArchitecture = true}), "Windows 7  x64");

    OsVersionFacts xp = version(5, 1);
    EXPECT_EQ(osVersionName(xp, {.withEdition = true, .withArchitecture = true}), "Windows XP Professional x86");
}

TEST(OsVersionName, DetailJoinsServicePackAndBuildInOneBracket) {
    auto facts = [](std::int16_t build, std::string servicePack, std::string registryCsd, std::string registryBuild) {
        OsVersionFacts f = version(6, 1);
        f.build = build;
        f.servicePack = std::move(servicePack);
        f.registryCsdVersion = std::move(registryCsd);
        f.registryCurrentBuild = std::move(registryBuild);
        return f;
    };
    struct DetailCase {
        const char* label;
        OsVersionFacts facts;
        OsVersionOptions options;
        std::string expected;
    };
    const OsVersionOptions sp{.withServicePack = true};
    const OsVersionOptions build{.withBuild = true};
    const OsVersionOptions both{.withServicePack = true, .withBuild = true};
    const std::vector<DetailCase> cases = {
        {"build alone", facts(7601, "", "", ""), build, "Windows 7 (Build:7601)"},
        {"build 0 reads the registry", facts(0, "", "", "19045"), build, "Windows 7 (Build:19045)"},
        {"build 0, registry value absent", facts(0, "", "", ""), build, "Windows 7 (Build:)"},
        {"registry build ignored when the number is known", facts(7601, "", "", "9999"), build, "Windows 7 (Build:7601)"},
        {"build above 32767 reads as negative", facts(static_cast<std::int16_t>(60000), "", "", ""), build,
         "Windows 7 (Build:-5536)"},
        {"service pack alone", facts(7601, "Service Pack 1", "", ""), sp, "Windows 7 (Service Pack 1)"},
        {"service pack from the registry", facts(7601, "", "Service Pack 2", ""), sp, "Windows 7 (Service Pack 2)"},
        {"record's service pack beats the registry", facts(7601, "Service Pack 1", "Service Pack 9", ""), sp,
         "Windows 7 (Service Pack 1)"},
        {"2-byte service pack dropped", facts(7601, "SP", "", ""), sp, "Windows 7"},
        {"1-byte service pack dropped", facts(7601, "1", "", ""), sp, "Windows 7"},
        {"short record text does not fall back to the registry", facts(7601, "SP", "Service Pack 1", ""), sp,
         "Windows 7"},
        {"3-byte service pack kept", facts(7601, "SP1", "", ""), sp, "Windows 7 (SP1)"},
        {"no service pack anywhere", facts(7601, "", "", ""), sp, "Windows 7"},
        {"both", facts(7601, "Service Pack 1", "", ""), both, "Windows 7 (Service Pack 1,Build:7601)"},
        {"both, service pack dropped", facts(7601, "SP", "", ""), both, "Windows 7 (Build:7601)"},
        {"both from the registry", facts(0, "", "Service Pack 1", "7601"), both, "Windows 7 (Service Pack 1,Build:7601)"},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(osVersionName(c.facts, c.options), c.expected);
    }
}

TEST(OsVersionName, AllOptionsTogether) {
    OsVersionFacts xp = version(5, 1);
    xp.build = 2600;
    xp.servicePack = "Service Pack 3";
    EXPECT_EQ(osVersionName(xp, {true, true, true, true}), "Windows XP Professional x86 (Service Pack 3,Build:2600)");

    OsVersionFacts future = version(11, 0);
    future.build = 30000;
    future.is64BitWindows = true;
    future.productInfoType = 0x30;
    EXPECT_EQ(osVersionName(future, {true, true, true, true}), " Professional x64 (Build:30000)");

    OsVersionFacts windows10 = version(10, 0);
    windows10.build = 19045;
    windows10.is64BitWindows = true;
    EXPECT_EQ(osVersionName(windows10, {true, true, true, true}), "Windows 10  x64 (Build:19045)");
}

TEST(OsVersionName, FailureTextKeepsOptionsAfterIt) {
    OsVersionFacts nt4 = version(4, 0);
    nt4.build = 1381;
    EXPECT_EQ(osVersionName(nt4, {.withArchitecture = true, .withBuild = true}), kFailurePrefix + "4.0 x86 (Build:1381)");
}

TEST(OsVersionName, LookupsAreAskedForOnlyWhenTheTextUsesThem) {
    struct LookupCase {
        const char* label;
        OsVersionFacts facts;
        OsVersionOptions options;
        bool productInfo, registryCsd, registryBuild;
    };
    OsVersionFacts withServicePack = version(6, 1);
    withServicePack.servicePack = "Service Pack 1";
    withServicePack.build = 7601;
    const OsVersionOptions all{true, true, true, true};
    const std::vector<LookupCase> cases = {
        {"no options", version(11, 0), {}, false, false, false},
        {"edition of a named version", version(10, 0), {.withEdition = true}, false, false, false},
        {"edition of an unnamed version", version(11, 0), {.withEdition = true}, true, false, false},
        {"edition of 7.0", version(7, 0), {.withEdition = true}, true, false, false},
        {"edition of 5.0 comes from the suite", version(5, 0), {.withEdition = true}, false, false, false},
        {"service pack known, build known", withServicePack, all, false, false, false},
        {"service pack and build unknown", version(6, 1), all, false, true, true},
        {"build unknown, only service pack asked", version(6, 1), {.withServicePack = true}, false, true, false},
        {"build unknown, only build asked", version(6, 1), {.withBuild = true}, false, false, true},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        const OsVersionLookups lookups = osVersionLookupsNeeded(c.facts, c.options);
        EXPECT_EQ(lookups.productInfo, c.productInfo);
        EXPECT_EQ(lookups.registryCsdVersion, c.registryCsd);
        EXPECT_EQ(lookups.registryCurrentBuild, c.registryBuild);
    }
}
