/*
 * Holds the fixed vocabulary as constant tables of UTF-16 literals and blank-separated word texts,
 * with small helpers that turn them into QStrings, word lists and weighted choices. Several tables
 * run parallel to an enum or a level: kProfiles follows Kind, kPosts follows Post, and kEducation,
 * KindProfile::education and kEducationPay follow the education level, so their order and sizes
 * must change together with the enums and kEducationLevels. Weights are plain integers of the kind
 * Weighted takes, and kinds combine as bitmasks made with bit(). fromTable and resolved reconcile
 * these built-in values with what the installation's code tables hold.
 */
#pragma once

// The words the demonstration is made of: names, places, schools, kinds of
// department with their people, posts and pay, courses, rewards and
// punishments, employers and banks, and the choices among the values of the
// installation's code tables.

#include "app/admin/seed_random.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace pelora::admin::seeding {

// Reads up to the terminating null of a u"" literal, so every table text here can be passed in as
// it stands.
inline QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Zero-pads to at least width digits without cutting longer values: padded(7, 3) is "007",
// padded(1234, 3) is "1234".
inline QString padded(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// Word lists are written as one text with the words separated by blanks.
inline QStringList words(const char16_t *s)
{
    // Splits on the plain blank only; SkipEmptyParts drops the empty pieces a doubled or trailing
    // blank would leave.
    return S(s).split(u' ', Qt::SkipEmptyParts);
}

// One built-in value with its weight, as listed to fromTable; a weight of 0 or less never enters
// the choice.
struct Known {
    const char16_t *value;
    int weight;
};

// A weighted choice among the values the system knows, limited to those the
// installation's code table holds. When the table holds none of them its own
// values are chosen evenly; an empty table leaves the known values.
Weighted<QString> fromTable(std::initializer_list<Known> known, const QStringList &table, int unknownWeight = 0);

// The value itself when the table holds it, else the fallback the table
// holds, else the first value of the table; the value itself when the table
// is empty.
QString resolved(const QStringList &table, const QString &wanted, const QString &fallback = {});


// ---------------------------------------------------------------------------
// Names.

struct SurnameDef {
    // Characters of the surname; 欧阳 shows a surname may be longer than one.
    const char16_t *hanzi;
    // Latin spelling without tones; it repeats across surnames, so 徐 and 许 are both "xu".
    const char *pinyin;
    int weight; // per mille of the population, roughly
};

// Ordered roughly by weight, heaviest first, though not strictly: 沈 and 陆 weigh 4 among neighbours
// of 3. Characters and spelling share a row, so editing a row keeps the pair aligned.
inline constexpr SurnameDef kSurnames[] = {
    {u"王", "wang", 71},   {u"李", "li", 70},     {u"张", "zhang", 67},  {u"刘", "liu", 54},    {u"陈", "chen", 45},
    {u"杨", "yang", 31},   {u"黄", "huang", 22},  {u"赵", "zhao", 20},   {u"吴", "wu", 19},     {u"周", "zhou", 19},
    {u"徐", "xu", 13},     {u"孙", "sun", 13},    {u"马", "ma", 12},     {u"朱", "zhu", 12},    {u"胡", "hu", 11},
    {u"郭", "guo", 11},    {u"何", "he", 10},     {u"高", "gao", 10},    {u"林", "lin", 10},    {u"罗", "luo", 9},
    {u"郑", "zheng", 8},   {u"梁", "liang", 8},   {u"谢", "xie", 7},     {u"宋", "song", 7},    {u"唐", "tang", 6},
    {u"许", "xu", 6},      {u"韩", "han", 6},     {u"冯", "feng", 6},    {u"邓", "deng", 6},    {u"曹", "cao", 6},
    {u"彭", "peng", 5},    {u"曾", "zeng", 5},    {u"肖", "xiao", 5},    {u"田", "tian", 5},    {u"董", "dong", 5},
    {u"袁", "yuan", 4},    {u"潘", "pan", 4},     {u"于", "yu", 4},      {u"蒋", "jiang", 4},   {u"蔡", "cai", 4},
    {u"余", "yu", 4},      {u"杜", "du", 4},      {u"叶", "ye", 4},      {u"程", "cheng", 4},   {u"苏", "su", 3},
    {u"魏", "wei", 3},     {u"吕", "lv", 3},      {u"丁", "ding", 3},    {u"任", "ren", 3},     {u"沈", "shen", 4},
    {u"姚", "yao", 3},     {u"卢", "lu", 3},      {u"姜", "jiang", 3},   {u"崔", "cui", 3},     {u"钟", "zhong", 3},
    {u"谭", "tan", 3},     {u"陆", "lu", 4},      {u"汪", "wang", 3},    {u"范", "fan", 3},     {u"金", "jin", 3},
    {u"石", "shi", 3},     {u"廖", "liao", 3},    {u"贾", "jia", 3},     {u"夏", "xia", 2},     {u"韦", "wei", 2},
    {u"付", "fu", 2},      {u"方", "fang", 2},    {u"白", "bai", 2},     {u"邹", "zou", 2},     {u"孟", "meng", 2},
    {u"熊", "xiong", 2},   {u"秦", "qin", 2},     {u"邱", "qiu", 2},     {u"江", "jiang", 2},   {u"尹", "yin", 2},
    {u"薛", "xue", 2},     {u"闫", "yan", 2},     {u"段", "duan", 2},    {u"雷", "lei", 2},     {u"侯", "hou", 2},
    {u"龙", "long", 2},    {u"史", "shi", 2},     {u"陶", "tao", 2},     {u"黎", "li", 2},      {u"贺", "he", 2},
    {u"顾", "gu", 3},      {u"毛", "mao", 2},     {u"郝", "hao", 2},     {u"龚", "gong", 2},    {u"邵", "shao", 2},
    {u"万", "wan", 2},     {u"钱", "qian", 2},    {u"严", "yan", 2},     {u"武", "wu", 2},      {u"戴", "dai", 2},
    {u"莫", "mo", 1},      {u"孔", "kong", 1},    {u"向", "xiang", 1},   {u"汤", "tang", 1},    {u"欧阳", "ouyang", 1},
};

// The generations a given name suits: born before 1972, 1972 to 1987, from 1988.
enum Era { Old = 1, Mid = 2, Young = 4 };

// Returns exactly one Era bit, which can be tested against a GivenDef's eras mask: 1980 gives Mid,
// 1972 is already Mid, 1988 is Young.
int eraOf(int birthYear);

struct GivenDef {
    const char16_t *hanzi;
    const char *pinyin;
    // An OR of Era bits, e.g. Old | Mid for a name that suits both generations.
    int eras;
};

// A name may carry two Era bits; spellings repeat across characters, as 军 and 俊 are both "jun",
// and 波 and 博 both "bo".
inline constexpr GivenDef kMaleNames[] = {
    {u"建国", "jianguo", Old},          {u"建华", "jianhua", Old},         {u"建军", "jianjun", Old},
    {u"国强", "guoqiang", Old},         {u"国庆", "guoqing", Old},         {u"卫东", "weidong", Old},
    {u"卫国", "weiguo", Old},           {u"志刚", "zhigang", Old | Mid},   {u"永刚", "yonggang", Old},
    {u"德明", "deming", Old},           {u"振华", "zhenhua", Old},         {u"春生", "chunsheng", Old},
    {u"立新", "lixin", Old},            {u"保国", "baoguo", Old},          {u"国平", "guoping", Old},
    {u"建平", "jianping", Old},         {u"福林", "fulin", Old},           {u"金龙", "jinlong", Old},
    {u"军", "jun", Old | Mid},          {u"勇", "yong", Old | Mid},        {u"强", "qiang", Old | Mid},
    {u"伟", "wei", Old | Mid},          {u"刚", "gang", Old | Mid},        {u"斌", "bin", Old | Mid},
    {u"明", "ming", Old | Mid},         {u"平", "ping", Old},              {u"华", "hua", Old},
    {u"志强", "zhiqiang", Old | Mid},   {u"海涛", "haitao", Mid},          {u"晓东", "xiaodong", Mid},
    {u"建伟", "jianwei", Mid},          {u"永强", "yongqiang", Old | Mid}, {u"文斌", "wenbin", Mid},
    {u"磊", "lei", Mid | Young},        {u"涛", "tao", Mid},               {u"杰", "jie", Mid | Young},
    {u"鹏", "peng", Mid | Young},       {u"辉", "hui", Mid},               {u"超", "chao", Mid | Young},
    {u"峰", "feng", Mid},               {u"波", "bo", Mid},                {u"亮", "liang", Mid},
    {u"健", "jian", Mid},               {u"晓明", "xiaoming", Mid},        {u"俊", "jun", Mid | Young},
    {u"晓峰", "xiaofeng", Mid},         {u"海波", "haibo", Mid},           {u"志勇", "zhiyong", Mid},
    {u"立伟", "liwei", Mid},            {u"振宇", "zhenyu", Mid | Young},  {u"宏伟", "hongwei", Mid},
    {u"鑫", "xin", Mid | Young},        {u"浩", "hao", Mid | Young},       {u"宇", "yu", Mid | Young},
    {u"俊杰", "junjie", Mid | Young},   {u"文杰", "wenjie", Mid | Young},  {u"家豪", "jiahao", Young},
    {u"晨", "chen", Young},             {u"凯", "kai", Mid | Young},       {u"帅", "shuai", Young},
    {u"博", "bo", Young},               {u"鹏飞", "pengfei", Mid | Young}, {u"天宇", "tianyu", Young},
    {u"宇航", "yuhang", Young},         {u"一鸣", "yiming", Young},        {u"子轩", "zixuan", Young},
    {u"浩然", "haoran", Young},         {u"宇轩", "yuxuan", Young},        {u"梓豪", "zihao", Young},
    {u"博文", "bowen", Young},          {u"思远", "siyuan", Young},        {u"皓轩", "haoxuan", Young},
    {u"昊天", "haotian", Young},        {u"明轩", "mingxuan", Young},      {u"嘉伟", "jiawei", Young},
    {u"文博", "wenbo", Young},          {u"志远", "zhiyuan", Mid | Young}, {u"成龙", "chenglong", Mid},
};

// Built like kMaleNames; 欣怡 and 心怡 share the spelling "xinyi", so a spelling does not identify a
// name.
inline constexpr GivenDef kFemaleNames[] = {
    {u"秀英", "xiuying", Old},         {u"桂英", "guiying", Old},          {u"玉兰", "yulan", Old},
    {u"秀兰", "xiulan", Old},          {u"凤英", "fengying", Old},         {u"淑珍", "shuzhen", Old},
    {u"玉梅", "yumei", Old},           {u"桂兰", "guilan", Old},           {u"秀珍", "xiuzhen", Old},
    {u"素琴", "suqin", Old},           {u"红梅", "hongmei", Old | Mid},    {u"美华", "meihua", Old},
    {u"月娥", "yuee", Old},            {u"金凤", "jinfeng", Old},          {u"丽", "li", Old | Mid},
    {u"敏", "min", Old | Mid},         {u"燕", "yan", Old | Mid},          {u"霞", "xia", Old | Mid},
    {u"红", "hong", Old | Mid},        {u"萍", "ping", Old | Mid},         {u"芳", "fang", Old | Mid},
    {u"丽华", "lihua", Old | Mid},     {u"丽萍", "liping", Old | Mid},     {u"春梅", "chunmei", Old | Mid},
    {u"秀芳", "xiufang", Old},         {u"海燕", "haiyan", Mid},           {u"晓红", "xiaohong", Mid},
    {u"静", "jing", Mid | Young},      {u"艳", "yan", Mid},                {u"娟", "juan", Mid},
    {u"丽娟", "lijuan", Mid},          {u"晓燕", "xiaoyan", Mid},          {u"雪梅", "xuemei", Mid},
    {u"婷", "ting", Mid | Young},      {u"丹", "dan", Mid | Young},        {u"慧", "hui", Mid},
    {u"颖", "ying", Mid | Young},      {u"晶", "jing", Mid},               {u"琳", "lin", Mid | Young},
    {u"倩", "qian", Mid | Young},      {u"洁", "jie", Mid},                {u"莉", "li", Mid},
    {u"晓丽", "xiaoli", Mid},          {u"文静", "wenjing", Mid | Young},  {u"美玲", "meiling", Mid},
    {u"丽丽", "lili", Mid},            {u"艳红", "yanhong", Mid},          {u"亚楠", "yanan", Mid | Young},
    {u"婷婷", "tingting", Mid | Young}, {u"佳", "jia", Young},             {u"悦", "yue", Young},
    {u"瑶", "yao", Young},             {u"雪", "xue", Young},              {u"璐", "lu", Young},
    {u"琪", "qi", Young},              {u"欣怡", "xinyi", Young},          {u"梓涵", "zihan", Young},
    {u"雨欣", "yuxin", Young},         {u"思琪", "siqi", Young},           {u"佳怡", "jiayi", Young},
    {u"诗涵", "shihan", Young},        {u"雨涵", "yuhan", Young},          {u"可馨", "kexin", Young},
    {u"梦瑶", "mengyao", Young},       {u"心怡", "xinyi", Young},          {u"佳琪", "jiaqi", Young},
    {u"紫萱", "zixuan", Young},        {u"雨桐", "yutong", Young},         {u"静怡", "jingyi", Young},
};

// ---------------------------------------------------------------------------
// Places. The company is in Suzhou; about half of its people come from there.

struct RegionDef {
    // Six digits; draw puts them before the birth date and the serial to make a 17-digit stem.
    const char16_t *code; // the region part of the identity number
    const char16_t *province;
    const char16_t *city; // empty for the municipalities
    const char16_t *district;
    const char16_t *native; // 籍贯
    // Relative weight over the whole table: the nine Suzhou rows weigh 45 of 103 in all.
    int weight;
};

// The Suzhou rows must stay first: kLocalRegions counts them from the front, so a row inserted
// above them shifts which nine count.
inline constexpr RegionDef kRegions[] = {
    {u"320508", u"江苏省", u"苏州市", u"姑苏区", u"江苏苏州", 9},
    {u"320506", u"江苏省", u"苏州市", u"吴中区", u"江苏苏州", 7},
    {u"320507", u"江苏省", u"苏州市", u"相城区", u"江苏苏州", 5},
    {u"320505", u"江苏省", u"苏州市", u"虎丘区", u"江苏苏州", 5},
    {u"320509", u"江苏省", u"苏州市", u"吴江区", u"江苏苏州", 6},
    {u"320581", u"江苏省", u"苏州市", u"常熟市", u"江苏常熟", 4},
    {u"320582", u"江苏省", u"苏州市", u"张家港市", u"江苏张家港", 3},
    {u"320583", u"江苏省", u"苏州市", u"昆山市", u"江苏昆山", 4},
    {u"320585", u"江苏省", u"苏州市", u"太仓市", u"江苏太仓", 2},
    {u"320102", u"江苏省", u"南京市", u"玄武区", u"江苏南京", 2},
    {u"320213", u"江苏省", u"无锡市", u"梁溪区", u"江苏无锡", 2},
    {u"320411", u"江苏省", u"常州市", u"新北区", u"江苏常州", 2},
    {u"320602", u"江苏省", u"南通市", u"崇川区", u"江苏南通", 2},
    {u"320902", u"江苏省", u"盐城市", u"亭湖区", u"江苏盐城", 2},
    {u"320311", u"江苏省", u"徐州市", u"泉山区", u"江苏徐州", 2},
    {u"321002", u"江苏省", u"扬州市", u"广陵区", u"江苏扬州", 1},
    {u"320803", u"江苏省", u"淮安市", u"淮安区", u"江苏淮安", 1},
    {u"321302", u"江苏省", u"宿迁市", u"宿城区", u"江苏宿迁", 1},
    {u"340102", u"安徽省", u"合肥市", u"瑶海区", u"安徽合肥", 2},
    {u"341202", u"安徽省", u"阜阳市", u"颍州区", u"安徽阜阳", 3},
    {u"341302", u"安徽省", u"宿州市", u"埇桥区", u"安徽宿州", 2},
    {u"340302", u"安徽省", u"蚌埠市", u"龙子湖区", u"安徽蚌埠", 1},
    {u"410102", u"河南省", u"郑州市", u"中原区", u"河南郑州", 2},
    {u"411502", u"河南省", u"信阳市", u"浉河区", u"河南信阳", 2},
    {u"411602", u"河南省", u"周口市", u"川汇区", u"河南周口", 2},
    {u"510104", u"四川省", u"成都市", u"锦江区", u"四川成都", 2},
    {u"511302", u"四川省", u"南充市", u"顺庆区", u"四川南充", 2},
    {u"500101", u"重庆市", u"", u"万州区", u"重庆万州", 2},
    {u"420102", u"湖北省", u"武汉市", u"江岸区", u"湖北武汉", 2},
    {u"421002", u"湖北省", u"荆州市", u"沙市区", u"湖北荆州", 1},
    {u"430102", u"湖南省", u"长沙市", u"芙蓉区", u"湖南长沙", 1},
    {u"430602", u"湖南省", u"岳阳市", u"岳阳楼区", u"湖南岳阳", 1},
    {u"360102", u"江西省", u"南昌市", u"东湖区", u"江西南昌", 1},
    {u"361102", u"江西省", u"上饶市", u"信州区", u"江西上饶", 1},
    {u"370102", u"山东省", u"济南市", u"历下区", u"山东济南", 1},
    {u"371302", u"山东省", u"临沂市", u"兰山区", u"山东临沂", 2},
    {u"520102", u"贵州省", u"贵阳市", u"南明区", u"贵州贵阳", 1},
    {u"330102", u"浙江省", u"杭州市", u"上城区", u"浙江杭州", 1},
    {u"330402", u"浙江省", u"嘉兴市", u"南湖区", u"浙江嘉兴", 1},
    {u"310104", u"上海市", u"", u"徐汇区", u"上海", 1},
    {u"230102", u"黑龙江省", u"哈尔滨市", u"道里区", u"黑龙江哈尔滨", 1},
    {u"610102", u"陕西省", u"西安市", u"新城区", u"陕西西安", 1},
    {u"130102", u"河北省", u"石家庄市", u"长安区", u"河北石家庄", 1},
    {u"620102", u"甘肃省", u"兰州市", u"城关区", u"甘肃兰州", 1},
    {u"450102", u"广西壮族自治区", u"南宁市", u"兴宁区", u"广西南宁", 1},
    {u"220102", u"吉林省", u"长春市", u"南关区", u"吉林长春", 1},
    {u"210102", u"辽宁省", u"沈阳市", u"和平区", u"辽宁沈阳", 1},
    {u"530102", u"云南省", u"昆明市", u"五华区", u"云南昆明", 1},
    {u"140105", u"山西省", u"太原市", u"小店区", u"山西太原", 1},
};

// Equals the nine 苏州市 rows at the head of kRegions; the tenth is already 南京市.
inline constexpr int kLocalRegions = 9; // the first entries are Suzhou

// Streets are one blank-separated text for words().
struct District {
    const char16_t *name;
    const char16_t *streets;
};

// 工业园区 has streets here but no kRegions row, so the district names need not match that table.
inline constexpr District kSuzhouDistricts[] = {
    {u"姑苏区", u"人民路 干将西路 十全街 三香路 桐泾北路 养育巷 白塔东路"},
    {u"吴中区", u"东吴北路 宝带西路 越溪路 苏蠡路 吴中大道"},
    {u"相城区", u"相城大道 阳澄湖东路 春申湖中路 华元路"},
    {u"虎丘区", u"狮山路 长江路 何山路 珠江路 塔园路"},
    {u"吴江区", u"中山南路 鲈乡南路 笠泽路 开平路"},
    {u"工业园区", u"星湖街 金鸡湖大道 现代大道 苏州大道东 东环路"},
};

// The first literal ends in a blank so that 名都花园 and 金枫苑 stay two words once the adjacent literals
// join.
inline const char16_t *const kEstates = u"锦绣花园 金色家园 东港新村 彩香新村 新康花园 湖畔天城 翰林苑 玲珑湾 名都花园 "
                                 u"金枫苑 香山花园 滨湖新城 丽景苑 阳光小区 星海小区 蠡口新村 长桥新村 碧水苑 世纪花园";

// Three-digit leading groups of mobile numbers, all beginning with 1, kept as integers rather than
// text.
inline constexpr int kMobilePrefixes[] = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 147, 150, 151,
                                   152, 153, 155, 156, 157, 158, 159, 166, 170, 173, 176, 177, 178,
                                   180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 191, 198, 199};

// ---------------------------------------------------------------------------
// Education.

struct EducationDef {
    const char16_t *name;
    int gradAge; // usual age at graduation
    // With gradAge it places the start of the course: 大学本科 runs from about 18 to 22.
    int years;   // length of the course
};

// Highest first: the position is the level the profiles below weight.
inline constexpr EducationDef kEducation[] = {
    {u"博士研究生", 29, 3}, {u"硕士研究生", 25, 3}, {u"大学本科", 22, 4}, {u"大学专科", 21, 3}, {u"中等专科", 19, 3},
    {u"技工学校", 19, 3},   {u"高中", 18, 3},       {u"初中", 15, 3},     {u"小学", 12, 6},
};
// Must equal the rows of kEducation and the lengths of KindProfile::education and kEducationPay,
// which all index by level.
inline constexpr int kEducationLevels = 9;
// Positions in kEducation: 2 is 大学本科, 3 大学专科, 5 技工学校, 7 初中; reordering kEducation silently changes
// what they name.
inline constexpr int kLevelBachelor = 2, kLevelCollege = 3, kLevelVocational = 5, kLevelJunior = 7;

// Blank-separated, to be split by words(); each literal ends in a blank so the words at the seam
// stay apart.
inline const char16_t *const kTopUniversities =
    u"南京大学 东南大学 浙江大学 上海交通大学 同济大学 华东理工大学 哈尔滨工业大学 西安交通大学 华中科技大学 "
    u"武汉大学 中南大学 四川大学 山东大学 吉林大学 大连理工大学 合肥工业大学 南京理工大学 南京航空航天大学 "
    u"河海大学 中国矿业大学 江南大学";
// Universities outside kTopUniversities; the seeder holds the two lists as separate fields.
inline const char16_t *const kUniversities =
    u"苏州大学 苏州科技大学 江苏大学 扬州大学 南京工业大学 南京财经大学 常州大学 南通大学 江苏科技大学 "
    u"盐城工学院 淮阴工学院 安徽工业大学 河南科技大学 湖南工业大学 重庆理工大学 西南科技大学";
// Vocational colleges; like the lists above, its two literals meet at a blank.
inline const char16_t *const kColleges =
    u"苏州市职业大学 苏州工业职业技术学院 苏州经贸职业技术学院 苏州工业园区职业技术学院 无锡职业技术学院 "
    u"常州机电职业技术学院 南京工业职业技术学院 江苏海事职业技术学院 安徽机电职业技术学院 河南工业职业技术学院";
// Secondary technical schools; one literal, so no seam blank is needed.
inline const char16_t *const kTechnicalSchools =
    u"江苏省苏州工业学校 江苏省吴江中等专业学校 江苏省昆山第一中等专业学校 苏州市财经学校 无锡机电高等职业技术学校";
// Schools of the 技师学院 and 技工学校 kind, in one literal.
inline const char16_t *const kSkilledWorkerSchools = u"苏州技师学院 江苏省常州技师学院 无锡技师学院 南京技师学院 苏州高级技工学校";

// ---------------------------------------------------------------------------
// Kinds of department and what their people are like.

enum Kind { Executive, Hr, Finance, Admin, Logistics, Rd, Production, Quality, Purchase, Sales, KindCount };

// Mask bit of a Kind: bit(Rd) is 1 << 5 = 32; course masks combine these with |.
constexpr int bit(int k)
{
    return 1 << k;
}
// (1 << 10) − 1 = 1023, one bit for each of the ten kinds.
inline constexpr int kAllKinds = (1 << KindCount) - 1;

// Traits of one kind of department; the text fields are blank-separated word lists.
struct KindProfile {
    // Out of 100: 72 for Rd, 30 for Finance.
    int malePercent;
    // Each row of kProfiles sums to 100; a zero leaves that level out of any Weighted built from
    // it.
    int education[kEducationLevels]; // weights by level, highest first
    const char16_t *majors;          // higher education
    const char16_t *vocational;      // 中等专科 and 技工学校
    const char16_t *positions;       // 职位 of the staff
    const char16_t *workContent;     // for the work history
    // Ranges from 0.8 for Logistics to 1.25 for Rd, with 1.0 for Hr, Quality and Purchase.
    double payFactor;
};

// Indexed by Kind, so rows follow the enum's order; the leading comments name each row and must
// move with it.
inline const KindProfile kProfiles[KindCount] = {
    /* Executive */ {60, {2, 20, 55, 20, 3, 0, 0, 0, 0}, u"工商管理 行政管理 汉语言文学 经济学 法学", u"文秘 计算机应用",
                     u"总经理助理 秘书 文员 行政助理", u"综合协调 文秘工作 会议组织与督办 经营管理", 1.15},
    /* Hr */ {35, {0, 12, 55, 28, 5, 0, 0, 0, 0}, u"人力资源管理 劳动与社会保障 工商管理 心理学 行政管理",
              u"文秘 计算机应用", u"人事专员 招聘专员 培训专员 薪酬专员 人事文员",
              u"招聘与入职管理 员工培训组织 薪资核算 社会保险办理", 1.0},
    /* Finance */ {30, {0, 10, 55, 30, 5, 0, 0, 0, 0}, u"会计学 财务管理 审计学 金融学 税收学", u"会计电算化 财务会计",
                   u"会计 出纳 成本会计 税务会计 财务分析员", u"会计核算 出纳及银行结算 成本核算 纳税申报", 1.05},
    /* Admin */ {50, {0, 3, 30, 35, 15, 2, 12, 3, 0}, u"行政管理 文秘 汉语言文学 安全工程 环境工程 法学",
                 u"文秘 计算机应用 安全技术", u"行政专员 文员 前台接待 档案管理员 保安员 安全员",
                 u"文件收发与档案管理 行政后勤事务 安全检查 门卫值班", 0.9},
    /* Logistics */ {50, {0, 0, 5, 15, 15, 10, 30, 22, 3}, u"酒店管理 物业管理 汽车运用技术 烹饪工艺与营养",
                     u"烹饪 汽车驾驶与维修 电工", u"厨师 面点师 司机 保洁员 宿舍管理员 水电工",
                     u"食堂管理 车辆驾驶 物业维修 保洁服务", 0.8},
    /* Rd */ {72, {6, 30, 52, 10, 2, 0, 0, 0, 0},
              u"机械设计制造及其自动化 电气工程及其自动化 计算机科学与技术 软件工程 材料成型及控制工程 电子信息工程 "
              u"自动化 测控技术与仪器 材料科学与工程",
              u"机械制图 电子技术应用", u"结构工程师 电气工程师 软件工程师 工艺工程师 测试工程师 实验员 绘图员",
              u"产品结构设计 电气控制系统设计 软件开发与测试 工艺文件编制 产品检测试验", 1.25},
    /* Production */ {70, {0, 0, 4, 15, 20, 25, 24, 11, 1},
                      u"机械制造与自动化 数控技术 机电一体化技术 模具设计与制造 电气自动化技术 工业工程",
                      u"机械加工技术 数控技术应用 电工 焊接技术 钳工 车工 模具制造",
                      u"车工 钳工 焊工 装配工 数控操作工 冲压工 包装工 电工 设备维修工 计划员 统计员",
                      u"数控车床操作 产品装配 设备维修保养 焊接作业 冲压作业 生产统计", 0.9},
    /* Quality */ {50, {0, 4, 36, 35, 15, 5, 5, 0, 0},
                   u"质量管理工程 测控技术与仪器 机械设计制造及其自动化 应用化学 材料科学与工程",
                   u"机械加工技术 化学工艺 计量技术", u"质检员 检验员 质量工程师 体系专员 计量员",
                   u"来料检验 过程巡检 成品检验 质量体系维护", 1.0},
    /* Purchase */ {55, {0, 4, 45, 38, 10, 0, 3, 0, 0}, u"物流管理 市场营销 国际经济与贸易 工商管理",
                    u"物流服务与管理 计算机应用", u"采购员 采购工程师 仓管员 物料员",
                    u"原材料采购 供应商管理 仓库收发货 库存盘点", 1.0},
    /* Sales */ {62, {0, 5, 45, 38, 8, 0, 4, 0, 0}, u"市场营销 国际经济与贸易 电子商务 英语 工商管理",
                 u"市场营销 计算机应用", u"销售代表 销售工程师 客户经理 客服专员 市场专员 商务助理",
                 u"区域市场开拓 客户维护与回款 售后服务 市场调研", 1.1},
};

// The posts of 职务表 the demonstration gives, with their weight in pay.
enum Post {
    // Values index kPosts, so this order must match that table entry for entry.
    GeneralManager,
    DeputyGeneralManager,
    ChiefEngineer,
    FinancialController,
    Manager,
    DeputyManager,
    Director,
    DeputyDirector,
    Supervisor,
    TeamLeader,
    Clerk,
    Technician,
    Operator,
    // Count of posts, sizing kPosts and the seeder's postNames_.
    PostCount
};

struct PostDef {
    const char16_t *name;
    // Relative to Clerk at 1.0: GeneralManager 4.0, and Operator 0.85, the only one below it.
    double payFactor;
};

// Entries follow Post order: kPosts[Manager] is 部门经理 with factor 2.2.
inline constexpr PostDef kPosts[PostCount] = {
    {u"总经理", 4.0}, {u"副总经理", 3.2}, {u"总工程师", 3.0}, {u"财务总监", 3.0}, {u"部门经理", 2.2},
    {u"部门副经理", 1.8}, {u"主任", 1.7}, {u"副主任", 1.5}, {u"主管", 1.35}, {u"组长", 1.2},
    {u"职员", 1.0}, {u"技术员", 1.05}, {u"操作工", 0.85},
};

// Factors by level, highest first like kEducation: 1.6 for 博士研究生 down to 0.78 for 小学, with 大学专科 at
// 1.0.
inline constexpr double kEducationPay[kEducationLevels] = {1.6, 1.35, 1.15, 1.0, 0.92, 0.9, 0.86, 0.8, 0.78};

// Average monthly pay of an ordinary clerk in a year, as the pay scale of the
// demonstration: 6000 in 2024, 7% less for each year before, 4% more after.
double payIndex(int year);

// ---------------------------------------------------------------------------
// Training, rewards and punishments, family and former employers.

struct CourseDef {
    const char16_t *name;
    const char16_t *method;
    const char16_t *provider; // a department of the company when internal
    bool internal;
    // Mask of bit(Kind) values naming the kinds the course suits; kAllKinds for all of them.
    int kinds;
    // The cost's range, low first; a low of 0 lets a course cost nothing.
    int costLow, costHigh;
    // Length in days: 1 for every lecture and drill here, 5 at most.
    int days;
};

// Only 消防安全演练 and 应急救护知识培训 use kAllKinds; every other course names its kinds with a bit() mask.
inline const CourseDef kCourses[] = {
    {u"安全生产知识培训", u"讲座", u"安全环保部", true, bit(Production) | bit(Logistics) | bit(Quality) | bit(Rd), 0, 300, 1},
    {u"消防安全演练", u"演练", u"安全环保部", true, kAllKinds, 0, 100, 1},
    {u"应急救护知识培训", u"演练", u"苏州市红十字会", false, kAllKinds, 100, 300, 1},
    {u"ISO9001质量管理体系内审员培训", u"送外委培", u"江苏省质量协会", false,
     bit(Quality) | bit(Rd) | bit(Production), 1500, 3500, 3},
    {u"5S现场管理", u"讨论", u"生产部", true, bit(Production) | bit(Quality) | bit(Purchase), 0, 200, 1},
    {u"精益生产管理", u"专题学习班", u"苏州大学继续教育学院", false, bit(Production) | bit(Executive), 2000, 6000, 4},
    {u"数控机床操作技能提升", u"专题学习班", u"苏州技师学院", false, bit(Production), 800, 2000, 5},
    {u"特种作业操作证（电工）复审", u"送外委培", u"苏州市安全生产培训中心", false,
     bit(Production) | bit(Logistics), 300, 800, 2},
    {u"叉车司机上岗培训", u"送外委培", u"苏州市特种设备安全培训中心", false,
     bit(Purchase) | bit(Production) | bit(Logistics), 500, 1200, 5},
    {u"班组长管理能力提升", u"专题学习班", u"人力资源部", true, bit(Production) | bit(Quality), 200, 800, 2},
    {u"中层管理人员领导力培训", u"送外委培", u"苏州华智管理咨询有限公司", false,
     bit(Executive) | bit(Hr) | bit(Finance) | bit(Sales), 3000, 8000, 3},
    {u"劳动合同法解读", u"讲座", u"苏州市劳动保障培训中心", false, bit(Hr) | bit(Admin) | bit(Executive), 300, 1000, 1},
    {u"新企业会计准则解读", u"送外委培", u"苏州市会计学会", false, bit(Finance), 500, 1500, 2},
    {u"税务实务与纳税筹划", u"专题学习班", u"苏州市税务学会", false, bit(Finance), 800, 2000, 3},
    {u"财务软件应用", u"讲座", u"财务部", true, bit(Finance), 0, 200, 1},
    {u"商务礼仪与沟通技巧", u"讲座", u"苏州华智管理咨询有限公司", false,
     bit(Sales) | bit(Executive) | bit(Hr) | bit(Admin), 300, 1200, 1},
    {u"销售技巧与客户关系管理", u"专题学习班", u"苏州华智管理咨询有限公司", false, bit(Sales), 1000, 3000, 3},
    {u"产品技术知识培训", u"讲座", u"技术研发中心", true, bit(Sales) | bit(Quality) | bit(Production), 0, 300, 1},
    {u"三维CAD设计应用", u"专题学习班", u"苏州大学继续教育学院", false, bit(Rd), 1500, 4000, 5},
    {u"PLC编程与应用", u"送外委培", u"苏州工业职业技术学院", false, bit(Rd) | bit(Production), 1500, 3500, 5},
    {u"项目管理实务", u"专题学习班", u"苏州华智管理咨询有限公司", false, bit(Rd) | bit(Executive), 2000, 5000, 3},
    {u"办公软件高级应用", u"讲座", u"人力资源部", true,
     bit(Executive) | bit(Hr) | bit(Finance) | bit(Admin) | bit(Purchase), 0, 200, 1},
    {u"职业健康与劳动防护", u"讲座", u"安全环保部", true, bit(Production) | bit(Logistics), 0, 100, 1},
    {u"质量问题分析与改进", u"讨论", u"质量管理部", true, bit(Quality) | bit(Production), 0, 300, 1},
    {u"采购谈判与供应商管理", u"送外委培", u"苏州市物流与采购联合会", false, bit(Purchase), 1000, 2500, 2},
    {u"食品安全知识培训", u"讲座", u"苏州市疾病预防控制中心", false, bit(Logistics), 100, 300, 1},
};

// Kept apart from kCourses, so it carries no kind mask, cost or method of its own.
inline const char16_t *const kInduction = u"新员工入职培训";

struct SanctionDef {
    const char16_t *category;
    // True for the first six categories, the rewards, false for the six punishments.
    bool reward;
    // Relative frequency within the table: the rewards weigh 100 together, the punishments 98.
    int weight;
    const char16_t *texts; // separated by '|'; %1 is a number or a year where one is wanted
};

// Weights fall down each half: rewards from 30 to 3, punishments from 50 to 3. %1 appears in
// 年度先进个人's text and in one text each of 记功 and 记过, so a category may mix texts with and without
// it.
inline const SanctionDef kSanctions[] = {
    {u"通报表扬", true, 30,
     u"拾金不昧，主动归还他人遗失的财物|在质量月活动中表现突出|超额完成季度工作任务|积极参加公司组织的义务献血"},
    {u"嘉奖", true, 30,
     u"工作认真负责，全年无差错|在设备抢修中连续奋战，保证了生产正常进行|提出的合理化建议被采纳实施"},
    {u"年度先进个人", true, 20, u"被评为%1年度先进个人"},
    {u"记功", true, 10, u"主持的技术改进项目年节约成本约%1万元|在重点客户项目中贡献突出"},
    {u"晋级", true, 7, u"工作业绩突出，经考核晋升一级工资"},
    {u"记大功", true, 3, u"在突发火情中处置果断，避免了重大财产损失"},
    {u"警告", false, 50,
     u"违反劳动纪律，上班时间脱岗|违反安全操作规程，未按规定佩戴劳动防护用品|无故迟到早退累计多次"},
    {u"记过", false, 25, u"无故旷工两天|工作失误造成一批产品返工，损失约%1元"},
    {u"记大过", false, 8, u"违章操作造成设备损坏"},
    {u"降级", false, 7, u"严重违反工艺规程，造成质量事故"},
    {u"留用察看", false, 5, u"多次违反劳动纪律，屡教不改"},
    {u"撤职", false, 3, u"管理失职，造成重大经济损失"},
};

struct Workplace {
    const char16_t *name;
    const char16_t *post;
};

// The pair, not the employer, is the unit: the first employer appears twice, once with 医生 and once
// with 护士.
inline constexpr Workplace kWorkplaces[] = {
    {u"苏州市立医院", u"医生"},          {u"苏州市立医院", u"护士"},           {u"苏州市第三中学", u"教师"},
    {u"苏州市实验小学", u"教师"},        {u"国网苏州供电公司", u"工程师"},     {u"中国银行苏州分行", u"职员"},
    {u"苏州市公安局姑苏分局", u"民警"},  {u"苏州工业园区管委会", u"公务员"},   {u"苏州华盛机械有限公司", u"技术员"},
    {u"苏州恒通物流有限公司", u"司机"},  {u"苏州宏远电子有限公司", u"操作工"}, {u"个体经营", u"个体户"},
    {u"苏州市税务局", u"公务员"},        {u"苏州金达纺织有限公司", u"会计"},   {u"苏州瑞丰商贸有限公司", u"销售员"},
    {u"苏州嘉和物业管理有限公司", u"职员"},
};

// Name stems only; a trade and a city are held apart in kFirmTrades and kFirmCities.
inline const char16_t *const kFirmNames = u"华盛 恒通 金达 宏远 永安 新力 东方 天成 瑞丰 鸿基 振华 远大 开元 嘉和 锦程 宏达 富华 联创 德胜 华通";
// Trades of several characters, such as 精密模具 or 汽车配件, are each still one blank-free word.
inline const char16_t *const kFirmTrades = u"机械 电子 纺织 贸易 物流 建材 化工 食品 科技 服装 精密模具 汽车配件 电器 塑胶";
// 苏州 is listed twice, which doubles its share under an even pick from the list such as Rng::pick.
inline const char16_t *const kFirmCities = u"苏州 苏州 昆山 无锡 常州 上海 南京 张家港";
inline const char16_t *const kLeaveReasons = u"个人发展 合同期满 家庭原因 薪资待遇 单位改制 工作调动 公司搬迁 回原籍工作";
// Schools by stage: kindergartens here, primary schools in kPrimarySchools, middle schools in
// kMiddleSchools.
inline const char16_t *const kKindergartens = u"苏州市实验幼儿园 苏州市机关幼儿园 苏州工业园区星海幼儿园";
inline const char16_t *const kPrimarySchools = u"苏州市实验小学 苏州市平江实验学校 苏州工业园区星海小学 苏州市沧浪新城实验小学";
inline const char16_t *const kMiddleSchools = u"苏州市第一中学 苏州市第十中学 苏州市第三中学 苏州工业园区星海实验中学 苏州中学";
// Each remark is one word of the list, so no remark may contain a blank.
inline const char16_t *const kContractRemarks = u"已签订保密协议 含竞业限制条款 由劳务派遣转为正式用工 签订培训服务期协议";

// Numerals 一 to 十二 at indexes 0 to 11, so n is at [n − 1]: [11] is 十二.
inline const char16_t *const kChineseNumbers[] = {u"一", u"二", u"三", u"四", u"五", u"六",
                                           u"七", u"八", u"九", u"十", u"十一", u"十二"};



struct BankDef {
    const char16_t *name;
    // Leading six digits of the card number, as a plain C string.
    const char *bin;
    // Total digits of the card, the bin included: a 19-digit card leaves 13 after its six-digit
    // bin.
    int length;
    int weight;
};

// Weights sum to 100, so each is a share in percent; only the sixth entry has 16-digit cards.
inline constexpr BankDef kBanks[] = {
    {u"中国工商银行", "622202", 19, 45}, {u"中国建设银行", "621700", 19, 15}, {u"中国农业银行", "622848", 19, 10},
    {u"中国银行", "621661", 19, 10},     {u"交通银行", "622262", 19, 8},       {u"招商银行", "621483", 16, 7},
    {u"中国邮政储蓄银行", "621799", 19, 5},
};


// "2005.03"
QString yearMonth(const QDate &d);

} // namespace pelora::admin::seeding
