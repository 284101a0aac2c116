#include "app/admin/seed.h"

#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/settings.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelora::admin {

namespace {

using data::Value;

QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString padded(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// Word lists are written as one text with the words separated by blanks.
QStringList words(const char16_t *s)
{
    return S(s).split(u' ', Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------------------
// Random numbers. The demonstration must come out the same on every machine
// and with every standard library, so it draws from its own generator
// (splitmix64) and makes its own uniform and weighted picks; the few
// floating-point steps are plain IEEE arithmetic.

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n.
    int below(qint64 n)
    {
        if (n <= 1)
            return 0;
        return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // lo <= result <= hi.
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(static_cast<qint64>(hi) - lo + 1); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // A day from..to, both included; from when the span is empty.
    QDate date(const QDate &from, const QDate &to)
    {
        if (!(from < to))
            return from;
        return from.addDays(below(from.daysTo(to) + 1));
    }
    const QString &pick(const QStringList &list) { return list[below(list.size())]; }

private:
    std::uint64_t state_;
};

template <class T>
class Weighted {
public:
    void add(T item, int weight)
    {
        if (weight <= 0)
            return;
        total_ += weight;
        items_.push_back(std::move(item));
        cumulative_.push_back(total_);
    }
    bool empty() const { return items_.empty(); }
    const T &pick(Rng &r) const
    {
        const int x = r.below(total_);
        return items_[std::upper_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin()];
    }
    const std::vector<T> &items() const { return items_; }

private:
    std::vector<T> items_;
    std::vector<int> cumulative_;
    int total_ = 0;
};

struct Known {
    const char16_t *value;
    int weight;
};

// A weighted choice among the values the system knows, limited to those the
// installation's code table holds. When the table holds none of them its own
// values are chosen evenly; an empty table leaves the known values.
Weighted<QString> fromTable(std::initializer_list<Known> known, const QStringList &table, int unknownWeight = 0)
{
    Weighted<QString> w;
    QStringList listed;
    for (const Known &k : known) {
        const QString v = S(k.value);
        listed << v;
        if (table.isEmpty() || table.contains(v))
            w.add(v, k.weight);
    }
    for (const QString &v : table)
        if (!listed.contains(v))
            w.add(v, w.empty() ? 1 : unknownWeight);
    return w;
}

// The value itself when the table holds it, else the fallback the table
// holds, else the first value of the table; the value itself when the table
// is empty.
QString resolved(const QStringList &table, const QString &wanted, const QString &fallback = {})
{
    if (table.isEmpty() || table.contains(wanted))
        return wanted;
    if (!fallback.isEmpty() && table.contains(fallback))
        return fallback;
    return table.first();
}

// ---------------------------------------------------------------------------
// Names.

struct SurnameDef {
    const char16_t *hanzi;
    const char *pinyin;
    int weight; // per mille of the population, roughly
};

constexpr SurnameDef kSurnames[] = {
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

int eraOf(int birthYear)
{
    return birthYear < 1972 ? Old : birthYear < 1988 ? Mid : Young;
}

struct GivenDef {
    const char16_t *hanzi;
    const char *pinyin;
    int eras;
};

constexpr GivenDef kMaleNames[] = {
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

constexpr GivenDef kFemaleNames[] = {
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
    const char16_t *code; // the region part of the identity number
    const char16_t *province;
    const char16_t *city; // empty for the municipalities
    const char16_t *district;
    const char16_t *native; // 籍贯
    int weight;
};

constexpr RegionDef kRegions[] = {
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

constexpr int kLocalRegions = 9; // the first entries are Suzhou

struct District {
    const char16_t *name;
    const char16_t *streets;
};

constexpr District kSuzhouDistricts[] = {
    {u"姑苏区", u"人民路 干将西路 十全街 三香路 桐泾北路 养育巷 白塔东路"},
    {u"吴中区", u"东吴北路 宝带西路 越溪路 苏蠡路 吴中大道"},
    {u"相城区", u"相城大道 阳澄湖东路 春申湖中路 华元路"},
    {u"虎丘区", u"狮山路 长江路 何山路 珠江路 塔园路"},
    {u"吴江区", u"中山南路 鲈乡南路 笠泽路 开平路"},
    {u"工业园区", u"星湖街 金鸡湖大道 现代大道 苏州大道东 东环路"},
};

const char16_t *const kEstates = u"锦绣花园 金色家园 东港新村 彩香新村 新康花园 湖畔天城 翰林苑 玲珑湾 名都花园 "
                                 u"金枫苑 香山花园 滨湖新城 丽景苑 阳光小区 星海小区 蠡口新村 长桥新村 碧水苑 世纪花园";

constexpr int kMobilePrefixes[] = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 147, 150, 151,
                                   152, 153, 155, 156, 157, 158, 159, 166, 170, 173, 176, 177, 178,
                                   180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 191, 198, 199};

// ---------------------------------------------------------------------------
// Education.

struct EducationDef {
    const char16_t *name;
    int gradAge; // usual age at graduation
    int years;   // length of the course
};

// Highest first: the position is the level the profiles below weight.
constexpr EducationDef kEducation[] = {
    {u"博士研究生", 29, 3}, {u"硕士研究生", 25, 3}, {u"大学本科", 22, 4}, {u"大学专科", 21, 3}, {u"中等专科", 19, 3},
    {u"技工学校", 19, 3},   {u"高中", 18, 3},       {u"初中", 15, 3},     {u"小学", 12, 6},
};
constexpr int kEducationLevels = 9;
constexpr int kLevelBachelor = 2, kLevelCollege = 3, kLevelVocational = 5, kLevelJunior = 7;

const char16_t *const kTopUniversities =
    u"南京大学 东南大学 浙江大学 上海交通大学 同济大学 华东理工大学 哈尔滨工业大学 西安交通大学 华中科技大学 "
    u"武汉大学 中南大学 四川大学 山东大学 吉林大学 大连理工大学 合肥工业大学 南京理工大学 南京航空航天大学 "
    u"河海大学 中国矿业大学 江南大学";
const char16_t *const kUniversities =
    u"苏州大学 苏州科技大学 江苏大学 扬州大学 南京工业大学 南京财经大学 常州大学 南通大学 江苏科技大学 "
    u"盐城工学院 淮阴工学院 安徽工业大学 河南科技大学 湖南工业大学 重庆理工大学 西南科技大学";
const char16_t *const kColleges =
    u"苏州市职业大学 苏州工业职业技术学院 苏州经贸职业技术学院 苏州工业园区职业技术学院 无锡职业技术学院 "
    u"常州机电职业技术学院 南京工业职业技术学院 江苏海事职业技术学院 安徽机电职业技术学院 河南工业职业技术学院";
const char16_t *const kTechnicalSchools =
    u"江苏省苏州工业学校 江苏省吴江中等专业学校 江苏省昆山第一中等专业学校 苏州市财经学校 无锡机电高等职业技术学校";
const char16_t *const kSkilledWorkerSchools = u"苏州技师学院 江苏省常州技师学院 无锡技师学院 南京技师学院 苏州高级技工学校";

// ---------------------------------------------------------------------------
// Kinds of department and what their people are like.

enum Kind { Executive, Hr, Finance, Admin, Logistics, Rd, Production, Quality, Purchase, Sales, KindCount };

constexpr int bit(int k)
{
    return 1 << k;
}
constexpr int kAllKinds = (1 << KindCount) - 1;

struct KindProfile {
    int malePercent;
    int education[kEducationLevels]; // weights by level, highest first
    const char16_t *majors;          // higher education
    const char16_t *vocational;      // 中等专科 and 技工学校
    const char16_t *positions;       // 职位 of the staff
    const char16_t *workContent;     // for the work history
    double payFactor;
};

const KindProfile kProfiles[KindCount] = {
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
    PostCount
};

struct PostDef {
    const char16_t *name;
    double payFactor;
};

constexpr PostDef kPosts[PostCount] = {
    {u"总经理", 4.0}, {u"副总经理", 3.2}, {u"总工程师", 3.0}, {u"财务总监", 3.0}, {u"部门经理", 2.2},
    {u"部门副经理", 1.8}, {u"主任", 1.7}, {u"副主任", 1.5}, {u"主管", 1.35}, {u"组长", 1.2},
    {u"职员", 1.0}, {u"技术员", 1.05}, {u"操作工", 0.85},
};

constexpr double kEducationPay[kEducationLevels] = {1.6, 1.35, 1.15, 1.0, 0.92, 0.9, 0.86, 0.8, 0.78};

// Average monthly pay of an ordinary clerk in a year, as the pay scale of the
// demonstration: 6000 in 2024, 7% less for each year before, 4% more after.
double payIndex(int year)
{
    static const std::vector<double> table = [] {
        std::vector<double> t(201);
        t[2024 - 1900] = 6000.0;
        for (int y = 2023; y >= 1900; --y)
            t[y - 1900] = t[y + 1 - 1900] * 0.93;
        for (int y = 2025; y <= 2100; ++y)
            t[y - 1900] = t[y - 1 - 1900] * 1.04;
        return t;
    }();
    return table[std::clamp(year, 1900, 2100) - 1900];
}

// ---------------------------------------------------------------------------
// Training, rewards and punishments, family and former employers.

struct CourseDef {
    const char16_t *name;
    const char16_t *method;
    const char16_t *provider; // a department of the company when internal
    bool internal;
    int kinds;
    int costLow, costHigh;
    int days;
};

const CourseDef kCourses[] = {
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

const char16_t *const kInduction = u"新员工入职培训";

struct SanctionDef {
    const char16_t *category;
    bool reward;
    int weight;
    const char16_t *texts; // separated by '|'; %1 is a number or a year where one is wanted
};

const SanctionDef kSanctions[] = {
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

constexpr Workplace kWorkplaces[] = {
    {u"苏州市立医院", u"医生"},          {u"苏州市立医院", u"护士"},           {u"苏州市第三中学", u"教师"},
    {u"苏州市实验小学", u"教师"},        {u"国网苏州供电公司", u"工程师"},     {u"中国银行苏州分行", u"职员"},
    {u"苏州市公安局姑苏分局", u"民警"},  {u"苏州工业园区管委会", u"公务员"},   {u"苏州华盛机械有限公司", u"技术员"},
    {u"苏州恒通物流有限公司", u"司机"},  {u"苏州宏远电子有限公司", u"操作工"}, {u"个体经营", u"个体户"},
    {u"苏州市税务局", u"公务员"},        {u"苏州金达纺织有限公司", u"会计"},   {u"苏州瑞丰商贸有限公司", u"销售员"},
    {u"苏州嘉和物业管理有限公司", u"职员"},
};

const char16_t *const kFirmNames = u"华盛 恒通 金达 宏远 永安 新力 东方 天成 瑞丰 鸿基 振华 远大 开元 嘉和 锦程 宏达 富华 联创 德胜 华通";
const char16_t *const kFirmTrades = u"机械 电子 纺织 贸易 物流 建材 化工 食品 科技 服装 精密模具 汽车配件 电器 塑胶";
const char16_t *const kFirmCities = u"苏州 苏州 昆山 无锡 常州 上海 南京 张家港";
const char16_t *const kLeaveReasons = u"个人发展 合同期满 家庭原因 薪资待遇 单位改制 工作调动 公司搬迁 回原籍工作";
const char16_t *const kKindergartens = u"苏州市实验幼儿园 苏州市机关幼儿园 苏州工业园区星海幼儿园";
const char16_t *const kPrimarySchools = u"苏州市实验小学 苏州市平江实验学校 苏州工业园区星海小学 苏州市沧浪新城实验小学";
const char16_t *const kMiddleSchools = u"苏州市第一中学 苏州市第十中学 苏州市第三中学 苏州工业园区星海实验中学 苏州中学";
const char16_t *const kContractRemarks = u"已签订保密协议 含竞业限制条款 由劳务派遣转为正式用工 签订培训服务期协议";

const char16_t *const kChineseNumbers[] = {u"一", u"二", u"三", u"四", u"五", u"六",
                                           u"七", u"八", u"九", u"十", u"十一", u"十二"};

// ---------------------------------------------------------------------------
// Identity numbers and account numbers.

// The check character of an 18-character identity number (ISO 7064 MOD 11-2).
QChar identityCheck(const QString &first17)
{
    static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[i].unicode() - u'0') * weights[i];
    return QLatin1Char(checks[sum % 11]);
}

// Appends the Luhn check digit bank cards carry.
QString withLuhn(const QString &digits)
{
    int sum = 0;
    bool twice = true;
    for (int i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - u'0';
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

QString randomDigits(Rng &r, int count)
{
    QString s(count, u'0');
    for (int i = 0; i < count; ++i)
        s[i] = QChar(u'0' + r.below(10));
    return s;
}

struct BankDef {
    const char16_t *name;
    const char *bin;
    int length;
    int weight;
};

constexpr BankDef kBanks[] = {
    {u"中国工商银行", "622202", 19, 45}, {u"中国建设银行", "621700", 19, 15}, {u"中国农业银行", "622848", 19, 10},
    {u"中国银行", "621661", 19, 10},     {u"交通银行", "622262", 19, 8},       {u"招商银行", "621483", 16, 7},
    {u"中国邮政储蓄银行", "621799", 19, 5},
};

QString yearMonth(const QDate &d)
{
    return QStringLiteral("%1.%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// The department tree.

struct Dept {
    QString code;
    QString name;
    int kind = Admin;
    int level = 1;
    int branch = 0; // the level-1 department it belongs to
    int weight = 1; // its share of the employees
    int headPost = Manager;
    QString headTitle; // 职位 of its head
    QString phone;
    QString duties;
    QString head; // 主管
    int children = 0;
};

// Guesses what a department does from its name (or its parent's), for
// departments the installation already has.
int kindFromName(const QString &name, int parentKind)
{
    static const std::pair<const char16_t *, int> keys[] = {
        {u"车间", Production}, {u"工段", Production}, {u"班", Production},  {u"生产", Production},
        {u"销售", Sales},      {u"办事处", Sales},    {u"大区", Sales},      {u"市场", Sales},
        {u"客户", Sales},      {u"研发", Rd},         {u"技术", Rd},         {u"设计", Rd},
        {u"实验", Rd},         {u"工艺", Rd},         {u"财务", Finance},    {u"会计", Finance},
        {u"资金", Finance},    {u"人力", Hr},         {u"人事", Hr},         {u"招聘", Hr},
        {u"培训", Hr},         {u"薪酬", Hr},         {u"质量", Quality},    {u"检验", Quality},
        {u"质检", Quality},    {u"采购", Purchase},   {u"仓储", Purchase},   {u"物流", Purchase},
        {u"后勤", Logistics},  {u"食堂", Logistics},  {u"车队", Logistics},  {u"总经理", Executive},
        {u"办公室", Executive}, {u"行政", Admin},     {u"保卫", Admin},      {u"安全", Admin},
    };
    for (const auto &[key, kind] : keys)
        if (name.contains(QStringView(key)))
            return kind;
    return parentKind >= 0 ? parentKind : Admin;
}

// The fixed part of the demonstration's organisation, in the order of the
// codes. A department is there from a number of employees on; the workshops
// of 生产部 and the sales regions of 销售部 are added to it by size.
struct FixedDept {
    int parent; // position in this table; -1 for a department of the company
    const char16_t *name;
    int kind;
    int weight;
    int headPost;
    const char16_t *headTitle;
    const char16_t *duties;
    int fromEmployees = 0;
};

const FixedDept kFixedDepts[] = {
    /* 0 */ {-1, u"总经理办公室", Executive, 4, Director, u"办公室主任",
             u"协助总经理处理日常事务，组织公司会议并督办会议决议；\n负责公司公文、印章、证照和档案的管理；\n"
             u"负责对外联络与接待工作。"},
    /* 1 */ {-1, u"人力资源部", Hr, 2, Manager, u"人力资源部经理",
             u"负责公司人力资源规划、招聘与配置；\n负责员工培训、绩效考核和薪酬福利管理；\n"
             u"负责劳动合同、人事档案与社会保险管理。"},
    /* 2 */ {1, u"招聘配置科", Hr, 3, Supervisor, u"科长",
             u"负责招聘渠道维护、面试组织和新员工入职手续；\n负责人员调配与劳动合同的签订、续签。"},
    /* 3 */ {1, u"培训发展科", Hr, 2, Supervisor, u"科长",
             u"负责年度培训计划的制订与实施；\n负责培训记录、培训经费的统计和培训效果评估。"},
    /* 4 */ {1, u"薪酬福利科", Hr, 2, Supervisor, u"科长",
             u"负责工资核算、调资和社会保险、住房公积金的缴纳；\n负责考勤统计与员工福利发放。"},
    /* 5 */ {-1, u"财务部", Finance, 2, FinancialController, u"财务总监",
             u"负责公司财务管理、会计核算和资金调度；\n负责编制财务预算与财务报告；\n负责税务申报与成本控制。"},
    /* 6 */ {5, u"会计核算科", Finance, 3, Supervisor, u"科长", u"负责日常账务处理、会计凭证审核和财务报表编制。"},
    /* 7 */ {5, u"资金管理科", Finance, 2, Supervisor, u"科长",
             u"负责现金、银行存款和票据的管理；\n负责工资代发与往来款项结算。"},
    /* 8 */ {5, u"成本管理科", Finance, 2, Supervisor, u"科长", u"负责产品成本核算与成本分析；\n负责存货盘点与成本控制。",
             1000},
    /* 9 */ {-1, u"行政部", Admin, 2, Manager, u"行政部经理",
             u"负责公司行政事务、办公用品和固定资产管理；\n负责治安保卫与后勤服务工作。"},
    /* 10 */ {9, u"行政科", Admin, 3, Supervisor, u"科长", u"负责办公用品采购与发放、会议室和公务用车的安排。"},
    /* 11 */ {9, u"保卫科", Admin, 3, Supervisor, u"科长", u"负责厂区治安保卫、门卫值班和消防安全检查。"},
    /* 12 */ {9, u"后勤服务中心", Logistics, 1, Director, u"中心主任", u"负责职工食堂、车队和宿舍的管理。"},
    /* 13 */ {12, u"职工食堂", Logistics, 4, Supervisor, u"食堂经理", u"负责职工就餐、食品采购与食品卫生安全。"},
    /* 14 */ {12, u"车队", Logistics, 3, TeamLeader, u"车队队长", u"负责公司车辆调度、驾驶与维修保养。"},
    /* 15 */ {12, u"宿舍管理组", Logistics, 2, TeamLeader, u"组长", u"负责职工宿舍的分配、卫生与安全管理。", 2000},
    /* 16 */ {-1, u"安全环保部", Admin, 3, Manager, u"安全环保部经理",
              u"负责安全生产、职业健康和环境保护管理；\n负责安全教育培训、隐患排查与事故调查。"},
    /* 17 */ {-1, u"技术研发中心", Rd, 2, ChiefEngineer, u"总工程师",
              u"负责新产品研发、产品设计与技术改进；\n负责工艺技术管理与技术文件的编制；\n负责知识产权管理与技术合作。"},
    /* 18 */ {17, u"产品设计所", Rd, 2, Director, u"所长", u"负责新产品的方案设计和产品图样的设计、审核。"},
    /* 19 */ {18, u"结构设计室", Rd, 5, Director, u"室主任", u"负责产品结构设计、三维建模与工程图纸。"},
    /* 20 */ {18, u"电气设计室", Rd, 5, Director, u"室主任", u"负责产品电气原理设计与控制系统开发。"},
    /* 21 */ {18, u"工业设计室", Rd, 3, Director, u"室主任", u"负责产品外观与人机工程设计。", 1000},
    /* 22 */ {17, u"工艺技术所", Rd, 5, Director, u"所长", u"负责工艺文件、工装夹具设计和生产现场技术支持。"},
    /* 23 */ {17, u"软件开发部", Rd, 5, Manager, u"软件开发部经理", u"负责嵌入式软件和上位机软件的开发与测试。"},
    /* 24 */ {17, u"中心实验室", Rd, 2, Director, u"实验室主任", u"负责原材料、零部件和整机的检测与试验。"},
    /* 25 */ {24, u"理化实验室", Rd, 3, TeamLeader, u"组长", u"负责材料成分、力学性能的理化检测。"},
    /* 26 */ {24, u"可靠性实验室", Rd, 3, TeamLeader, u"组长", u"负责产品寿命、环境适应性等可靠性试验。"},
    /* 27 */ {-1, u"生产部", Production, 3, Manager, u"生产部经理",
              u"负责生产计划的组织实施，确保按期、按质完成生产任务；\n负责生产设备、能源和现场管理；\n"
              u"负责安全文明生产。"},
    /* 28 */ {27, u"生产计划科", Production, 4, Supervisor, u"科长", u"负责编制月度生产计划、物料需求计划和生产统计。"},
    /* 29 */ {27, u"设备动力科", Production, 5, Supervisor, u"科长", u"负责生产设备的维修保养和水、电、气的供应。"},
    /* 30 */ {27, u"仓储物流科", Purchase, 5, Supervisor, u"科长", u"负责原材料、半成品和成品的收发、保管与厂内配送。"},
    /* 31 */ {-1, u"质量管理部", Quality, 2, Manager, u"质量管理部经理",
              u"负责质量管理体系的建立与运行；\n负责原材料、过程和成品的质量检验；\n负责质量问题的分析与改进。"},
    /* 32 */ {31, u"质量检验科", Quality, 2, Supervisor, u"科长", u"负责进货、过程和成品检验的组织与管理。"},
    /* 33 */ {32, u"进货检验组", Quality, 5, TeamLeader, u"组长", u"负责外购原材料和外协件的入厂检验。"},
    /* 34 */ {32, u"过程检验组", Quality, 6, TeamLeader, u"组长", u"负责生产过程的首检、巡检和工序检验。"},
    /* 35 */ {32, u"成品检验组", Quality, 5, TeamLeader, u"组长", u"负责成品的出厂检验与检验记录。"},
    /* 36 */ {31, u"质量体系科", Quality, 3, Supervisor, u"科长", u"负责质量体系文件、内部审核和计量器具管理。"},
    /* 37 */ {-1, u"采购部", Purchase, 2, Manager, u"采购部经理", u"负责原材料、设备和物资的采购；\n负责供应商的开发、评价与管理。"},
    /* 38 */ {37, u"原材料采购科", Purchase, 4, Supervisor, u"科长", u"负责原材料和外协件的询价、采购与交期跟踪。"},
    /* 39 */ {37, u"设备物资采购科", Purchase, 3, Supervisor, u"科长", u"负责生产设备、备品备件和办公物资的采购。"},
    /* 40 */ {-1, u"销售部", Sales, 2, Manager, u"销售部经理",
              u"负责市场开拓和产品销售，完成公司下达的销售目标；\n负责客户管理、合同评审与货款回收。"},
    /* 41 */ {40, u"市场策划科", Sales, 4, Supervisor, u"科长", u"负责市场调研、产品推广和展会策划。"},
    /* 42 */ {40, u"客户服务科", Sales, 5, Supervisor, u"科长", u"负责售后服务、客户投诉处理和客户满意度调查。"},
};
constexpr int kProductionDept = 27, kSalesDept = 40;

// Builds the organisation below the company, sized to the number of
// employees: a few dozen departments for a few hundred people, a few hundred
// for a hundred thousand; three levels below the company, four when the
// workshops are divided into sections.
class TreeBuilder {
public:
    explicit TreeBuilder(Rng &r) : r_(r) {}

    std::vector<Dept> build(int employees)
    {
        std::vector<int> at(std::size(kFixedDepts), -1); // table position -> department
        for (std::size_t i = 0; i < std::size(kFixedDepts); ++i) {
            const FixedDept &f = kFixedDepts[i];
            if (employees >= f.fromEmployees)
                at[i] = add(f.parent < 0 ? -1 : at[f.parent], S(f.name), f.kind, f.weight, f.headPost, S(f.headTitle),
                            S(f.duties));
        }
        addWorkshops(at[kProductionDept], employees);
        addRegions(at[kSalesDept], employees);

        // In the order of the codes, which is the order of the tree.
        std::sort(depts_.begin(), depts_.end(), [](const Dept &a, const Dept &b) { return a.code < b.code; });
        for (Dept &d : depts_) {
            const QString top = d.code.left(4);
            d.branch = static_cast<int>(std::find_if(depts_.begin(), depts_.end(), [&](const Dept &x) { return x.code == top; })
                                        - depts_.begin());
        }
        return std::move(depts_);
    }

private:
    void addWorkshops(int production, int employees)
    {
        const int workshops = std::clamp(employees / 300, 2, 12);
        const bool sections = employees >= 1500;
        const int sectionsPer = std::clamp(employees / (workshops * 500), 2, 4);
        static const char16_t *const sectionNames[] = {u"机加工", u"冲压", u"焊接", u"涂装", u"装配", u"注塑", u"检测", u"包装"};
        static const char16_t *const teamSets[][3] = {{u"机加工班", u"装配班", u"包装班"},
                                                     {u"冲压班", u"焊接班", u"涂装班"},
                                                     {u"注塑班", u"组装班", u"检测包装班"},
                                                     {u"下料班", u"折弯班", u"总装班"}};
        const QString teamDuties = S(u"按班组作业计划完成生产任务，做好交接班和安全生产。");
        for (int w = 0; w < workshops; ++w) {
            const QString name = S(kChineseNumbers[w]) + QStringLiteral("车间");
            const int ws = add(production, name, Production, 3, Director, S(u"车间主任"),
                               name + S(u"负责本车间生产计划的组织实施，确保按期完成生产任务；\n"
                                        u"负责车间设备的日常维护保养和现场5S管理；\n负责车间安全生产与员工考勤。"));
            if (!sections) {
                for (const char16_t *team : teamSets[w % 4])
                    add(ws, S(team), Production, 12, TeamLeader, S(u"班组长"), teamDuties);
                continue;
            }
            for (int k = 0; k < sectionsPer; ++k) {
                const int section = add(ws, S(sectionNames[(w * 2 + k) % 8]) + QStringLiteral("工段"), Production, 2,
                                        Supervisor, S(u"工段长"), S(u"负责本工段的生产作业、质量自检和设备点检。"));
                for (const char16_t *team : {u"甲班", u"乙班", u"丙班"})
                    add(section, S(team), Production, 12, TeamLeader, S(u"班长"), teamDuties);
            }
        }
    }

    void addRegions(int sales, int employees)
    {
        const int regions = std::clamp(employees / 500, 3, 7);
        const int officesPer = std::clamp(1 + employees / 4000, 2, 5);
        static const char16_t *const regionNames[] = {u"华东大区", u"华北大区", u"华南大区", u"华中大区",
                                                     u"西南大区", u"西北大区", u"东北大区"};
        static const char16_t *const regionCities[] = {u"上海 南京 杭州 合肥 宁波", u"北京 天津 石家庄 济南 太原",
                                                      u"广州 深圳 福州 厦门 南宁", u"武汉 长沙 郑州 南昌 宜昌",
                                                      u"成都 重庆 昆明 贵阳 绵阳", u"西安 兰州 银川 乌鲁木齐 西宁",
                                                      u"沈阳 长春 哈尔滨 大连 吉林"};
        for (int g = 0; g < regions; ++g) {
            const QString name = S(regionNames[g]);
            const int region = add(sales, name, Sales, 2, Manager, S(u"大区经理"),
                                   S(u"负责") + name.left(2) + S(u"地区的市场开拓、销售计划和各办事处的管理。"));
            const QStringList cities = words(regionCities[g]);
            for (int k = 0; k < officesPer && k < cities.size(); ++k)
                add(region, cities[k] + QStringLiteral("办事处"), Sales, 7, Director, S(u"办事处主任"),
                    S(u"负责") + cities[k] + S(u"及周边地区的客户开发、产品销售和货款回收。"));
        }
    }

    int add(int parent, const QString &name, int kind, int weight, int headPost, const QString &headTitle,
            const QString &duties)
    {
        Dept d;
        if (parent < 0) {
            d.code = QStringLiteral("J") + padded(++rootChildren_, 3);
            d.level = 1;
        } else {
            Dept &p = depts_[parent];
            d.code = p.code + padded(++p.children, 3);
            d.level = p.level + 1;
        }
        d.name = name;
        d.kind = kind;
        d.weight = weight;
        d.headPost = headPost;
        d.headTitle = headTitle;
        d.duties = duties;
        d.phone = QStringLiteral("0512-6528%1").arg(1001 + static_cast<int>(depts_.size()) * 10 + r_.below(10));
        depts_.push_back(std::move(d));
        return static_cast<int>(depts_.size()) - 1;
    }

    Rng &r_;
    std::vector<Dept> depts_;
    int rootChildren_ = 0;
};

// ---------------------------------------------------------------------------
// People.

enum class Role : std::uint8_t { Staff, Head, Executive };

// Situations the demonstration makes sure to have, so that the reminders and
// the libraries of the system find something around the demonstration's today.
enum class Scenario : std::uint8_t {
    None,
    ContractEndsSoon,  // parameter: days from today to the end of the contract
    ProbationEndsSoon, // parameter: days from today to the end of probation
    BirthdaySoon,      // parameter: days from today to the birthday
    NoContract,
    Reinstated,
    Leaves, // parameter: the leave kind
};

struct Designated {
    Scenario scenario;
    int low, high;
};

// What is decided about an employee before the numbers are given out (the
// numbers follow the joining dates); the rest is drawn when the employee is
// written, from the same generator.
struct Core {
    Rng rng;
    int dept = 0;
    Role role = Role::Staff;
    int post = -1; // the fixed post of heads and executives
    Scenario scenario = Scenario::None;
    int scenarioParam = 0;
    bool male = true;
    bool temporary = false;
    bool contract = true;
    int education = 0; // index into the education list
    int firstTerm = 0; // years; 0 = drawn later
    int probation = 0; // days; 0 = drawn later
    QDate birth, graduation, workStart, join, retire;
    QString leaveKind; // empty: in service
    QDate leave;
    QString awayKind; // a leave that ended with reinstatement
    QDate awayFrom, awayUntil;
};

struct Education {
    QString name;
    int level; // position in kEducation
    int gradAge;
    int years;
};

struct Step {
    QDate date;
    int dept;
    int post;
};

struct Renewal {
    QDate start, end;
    bool indefinite;
};

struct SalaryRow {
    QDate date;
    double total;
};

struct Job {
    QDate from, to;
    QString employer, post, content, reason;
    double pay;
};

struct Sanction {
    QString category;
    QStringList texts;
};

const QDate kFounded(1988, 3, 1);

QString insertSql(const char *table, std::initializer_list<const char16_t *> columns)
{
    QStringList names, marks;
    for (const char16_t *c : columns) {
        names << data::quoteIdentifier(S(c));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(data::quoteIdentifier(QString::fromUtf8(table)), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

// A large load builds the secondary indexes of the tables it fills once at
// the end instead of keeping them up to date row by row, which is several
// times quicker for keys that arrive in no particular order. The indexes are
// the ones the schema defines; dropping and building them happens inside the
// load's transaction, so a failed load leaves them as they were.
class DeferredIndexes {
public:
    DeferredIndexes(data::Connection &c, bool active) : c_(c)
    {
        if (!active)
            return;
        static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX (\\S+) ON "));
        for (const char *table : {"基本表", "调动记录", "合同表", "contractTable", "工资变动表", "培训管理", "奖惩表",
                                  "家庭成员与社会关系表", "工作经历表"}) {
            const data::TableDef *def = data::schemaTable(QString::fromUtf8(table));
            if (!def)
                continue;
            for (const QString &sql : data::createTableStatements(*def, c.dialect())) {
                const QRegularExpressionMatch m = createIndex.match(sql);
                if (!m.hasMatch())
                    continue;
                c_.execute(data::Query(QStringLiteral("DROP INDEX IF EXISTS ") + m.captured(1)));
                create_ << sql;
            }
        }
    }
    void rebuild()
    {
        for (const QString &sql : std::as_const(create_))
            c_.execute(data::Query(sql));
        create_.clear();
    }

private:
    data::Connection &c_;
    QStringList create_;
};

class Seeder {
public:
    Seeder(data::Connection &c, const SeedOptions &o, const QDate &today) : c_(c), o_(o), today_(today)
    {
        sqlEmployee_ = insertSql("基本表", {u"员工编号", u"姓名", u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况",
                                           u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校", u"毕业日期", u"职位",
                                           u"职称", u"担任职务", u"雇用性质", u"员工类别", u"参加工作日期",
                                           u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态",
                                           u"部门级码", u"个人简历", u"工龄", u"本单位工龄", u"转正日期", u"是否转正",
                                           u"户口所在地", u"所属部门"});
        sqlSalary_ = insertSql("工资表", {u"员工编号", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"核算",
                                         u"工资级别", u"代发银行", u"银行帐号", u"养保帐号", u"公积金帐号", u"曾用名",
                                         u"公积金基数"});
        sqlSalaryChange_ = insertSql("工资变动表", {u"员工编号", u"变动日期", u"基本工资", u"岗位工资", u"级别工资",
                                                   u"其它补贴", u"工资总额"});
        sqlChange_ = insertSql("调动记录", {u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务",
                                           u"原职务", u"记录编号", u"部门级码"});
        sqlContract_ = insertSql("合同表", {u"合同编号", u"员工编号", u"姓名", u"合同类别", u"首次签订日期",
                                           u"首次终止日期", u"首次合同期限", u"试用期", u"最后到期日期", u"续签次数",
                                           u"续签年数", u"合同累计期限", u"试用期工资", u"转正工资", u"合同状态",
                                           u"备注", u"部门级码"});
        sqlRenewal_ = insertSql("contractTable", {u"员工编号", u"续签开始日期", u"续签结束日期", u"期限(年)",
                                                  u"无固定期限合同"});
        sqlTraining_ = insertSql("培训管理", {u"员工编号", u"员工姓名", u"培训课程", u"培训方法", u"培训单位",
                                             u"培训经费", u"成绩", u"培训结果", u"备注", u"开始日期", u"结束日期",
                                             u"部门级码"});
        sqlSanction_ = insertSql("奖惩表", {u"员工编号", u"奖惩日期", u"奖惩类别", u"提案人", u"事件发生日期",
                                           u"奖惩说明"});
        sqlFamily_ = insertSql("家庭成员与社会关系表", {u"员工编号", u"成员姓名", u"与本人关系", u"出生日期_",
                                                       u"工作单位", u"担任职务", u"政治面貌", u"联系电话"});
        sqlJob_ = insertSql("工作经历表", {u"员工编号", u"服务机构", u"担任职务", u"工作内容", u"起始日期",
                                          u"终止日期", u"工资待遇", u"离职原因"});
    }

    SeedSummary run()
    {
        readCodeTables();
        prepareChoices();
        const qint64 first = firstNumber();
        // The first number takes part in the seed, so that a second run with
        // the same options adds other people rather than the same ones again.
        rng_ = Rng((static_cast<std::uint64_t>(o_.randomSeed) << 32) ^ (static_cast<std::uint64_t>(first) * 0x2545F4914F6CDD1Dull));
        prepareDepartments();
        readCounters();

        // The people first, then the numbers in the order of joining.
        const int n = o_.employees;
        const qint64 existing = c_.scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger();
        DeferredIndexes indexes(c_, n >= 10000 && n >= existing);
        std::vector<Core> cores;
        cores.reserve(n);
        for (int i = 0; i < n; ++i)
            cores.push_back(makeCore(i, rng_.next()));
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return cores[a].join < cores[b].join; });
        for (int k = 0; k < n; ++k) {
            const QString number = padded(first + k, width_);
            if (k == 0)
                summary_.firstEmployeeNumber = number;
            summary_.lastEmployeeNumber = number;
            writeEmployee(cores[order[k]], number);
        }
        summary_.employees = n;
        writeHeads();
        indexes.rebuild();
        return summary_;
    }

private:
    // --- what the installation holds --------------------------------------

    QStringList codeValues(const char *table, const char *valueColumn, const char *codeColumn = "编码")
    {
        const data::ResultSet rs = c_.select(data::Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                             .arg(data::quoteIdentifier(QString::fromUtf8(valueColumn)),
                                                                  data::quoteIdentifier(QString::fromUtf8(table)),
                                                                  data::quoteIdentifier(QString::fromUtf8(codeColumn)))));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            if (!rs.isNull(r, 0) && !rs.text(r, 0).isEmpty())
                out << rs.text(r, 0);
        return out;
    }

    void readCodeTables()
    {
        titles_ = codeValues("职称表", "职称");
        educations_ = codeValues("学历表", "学历", "学历编码");
        nations_ = codeValues("民族表", "民族");
        posts_ = codeValues("职务表", "职务");
        sanctionKinds_ = codeValues("奖惩类别表", "奖惩类别");
        politics_ = codeValues("政治面貌", "政治面貌");
        categories_ = codeValues("员工类别表", "员工类别");
        banks_ = codeValues("银行名称表", "银行名称");
        leaveKinds_ = codeValues("离职类别表", "离职类别");
    }

    void prepareChoices()
    {
        for (const SurnameDef &s : kSurnames) {
            surnamePick_.add(static_cast<int>(surnames_.size()), s.weight);
            surnames_ << S(s.hanzi);
            surnamePinyin_ << QString::fromLatin1(s.pinyin);
        }
        for (int sex = 0; sex < 2; ++sex) {
            const GivenDef *defs = sex ? kMaleNames : kFemaleNames;
            const int count = sex ? static_cast<int>(std::size(kMaleNames)) : static_cast<int>(std::size(kFemaleNames));
            for (int i = 0; i < count; ++i) {
                given_[sex] << S(defs[i].hanzi);
                givenPinyin_[sex] << QString::fromLatin1(defs[i].pinyin);
                for (int e = 0; e < 3; ++e)
                    if (defs[i].eras & (1 << e))
                        givenPick_[sex][e].add(i, 1);
            }
        }
        for (int i = 0; i < static_cast<int>(std::size(kRegions)); ++i)
            regionPick_.add(i, kRegions[i].weight * 4);

        // Education: the levels the installation knows, highest first.
        for (int l = 0; l < kEducationLevels; ++l) {
            const QString name = S(kEducation[l].name);
            if (educations_.isEmpty() || educations_.contains(name))
                education_.push_back({name, l, kEducation[l].gradAge, kEducation[l].years});
        }
        if (education_.empty())
            for (const QString &e : std::as_const(educations_))
                education_.push_back({e, kLevelBachelor, 22, 4});
        for (int k = 0; k < KindCount; ++k) {
            for (int i = 0; i < static_cast<int>(education_.size()); ++i)
                educationPick_[k].add(i, kProfiles[k].education[education_[i].level]);
            if (educationPick_[k].empty())
                for (int i = 0; i < static_cast<int>(education_.size()); ++i)
                    educationPick_[k].add(i, 1);
        }

        nationPick_ = fromTable({{u"汉族", 920}, {u"回族", 12}, {u"满族", 12}, {u"壮族", 8}, {u"土家族", 8}, {u"苗族", 8},
                                 {u"蒙古族", 5}, {u"朝鲜族", 4}, {u"布依族", 4}, {u"彝族", 3}, {u"侗族", 3}, {u"白族", 2}},
                                nations_);
        politicsYoung_ = fromTable({{u"共青团员", 40}, {u"群众", 45}, {u"中共党员", 10}, {u"中共预备党员", 3},
                                    {u"无党派人士", 1}, {u"民主党派", 1}},
                                   politics_);
        politicsAdult_ = fromTable({{u"群众", 70}, {u"中共党员", 22}, {u"中共预备党员", 1}, {u"民主党派", 2},
                                    {u"无党派人士", 2}},
                                   politics_);
        politicsLeader_ = fromTable({{u"中共党员", 60}, {u"群众", 32}, {u"民主党派", 5}, {u"无党派人士", 3}}, politics_);
        politicsChild_ = fromTable({{u"群众", 1}}, politics_);

        static constexpr Known categoryOf[KindCount] = {
            {u"管理人员", 1}, {u"管理人员", 1},     {u"管理人员", 1}, {u"管理人员", 1}, {u"后勤服务人员", 1},
            {u"专业技术人员", 1}, {u"生产人员", 1}, {u"专业技术人员", 1}, {u"管理人员", 1}, {u"销售人员", 1}};
        for (int k = 0; k < KindCount; ++k) {
            if (k == Quality)
                categoryPick_[k] = fromTable({{u"专业技术人员", 1}, {u"生产人员", 1}}, categories_);
            else if (k == Admin)
                categoryPick_[k] = fromTable({{u"管理人员", 7}, {u"后勤服务人员", 3}}, categories_);
            else
                categoryPick_[k] = fromTable({categoryOf[k]}, categories_);
        }
        leaderCategory_ = resolved(categories_, S(u"管理人员"));
        temporaryCategory_ = resolved(categories_, S(u"临时工"), S(u"生产人员"));

        for (int p = 0; p < PostCount; ++p)
            postNames_[p] = resolved(posts_, S(kPosts[p].name), S(u"职员"));
        for (int k = 0; k < KindCount; ++k) {
            Weighted<int> &w = juniorPosts_[k];
            switch (k) {
            case Production: w.add(Operator, 80), w.add(Technician, 12), w.add(Clerk, 8); break;
            case Logistics: w.add(Operator, 45), w.add(Clerk, 55); break;
            case Rd: w.add(Technician, 75), w.add(Clerk, 25); break;
            case Quality: w.add(Technician, 50), w.add(Clerk, 30), w.add(Operator, 20); break;
            default: w.add(Clerk, 1); break;
            }
        }

        // Leaving: the kinds of 离职类别表; retirement is not drawn as an
        // ordinary leave.
        const QString retire = S(u"退休");
        for (const QString &k : std::as_const(leaveKinds_))
            if (k != retire)
                ordinaryLeaves_ << k;
        if (ordinaryLeaves_.isEmpty())
            ordinaryLeaves_ = leaveKinds_.isEmpty() ? QStringList{S(u"请辞")} : leaveKinds_;
        retireKind_ = leaveKinds_.contains(retire) || leaveKinds_.isEmpty() ? retire : ordinaryLeaves_.first();
        {
            QStringList table = ordinaryLeaves_;
            leavePick_ = fromTable({{u"请辞", 70}, {u"外调", 15}, {u"停薪留职", 15}}, table, 5);
            awayPick_ = fromTable({{u"停薪留职", 55}, {u"外调", 30}, {u"请辞", 15}}, table, 5);
        }

        for (const BankDef &b : kBanks)
            if (banks_.isEmpty() || banks_.contains(S(b.name)))
                bankPick_.add(S(b.name), b.weight);
        for (const QString &b : std::as_const(banks_))
            if (std::none_of(std::begin(kBanks), std::end(kBanks), [&](const BankDef &d) { return S(d.name) == b; }))
                bankPick_.add(b, bankPick_.empty() ? 1 : 3);

        for (const SanctionDef &s : kSanctions) {
            if (!sanctionKinds_.isEmpty() && !sanctionKinds_.contains(S(s.category)))
                continue;
            sanctionPick_.add(static_cast<int>(sanctions_.size()), s.reward ? s.weight * 6 : s.weight);
            sanctions_.push_back({S(s.category), S(s.texts).split(u'|')});
        }
        for (const QString &k : std::as_const(sanctionKinds_)) {
            if (std::any_of(sanctions_.begin(), sanctions_.end(), [&](const Sanction &s) { return s.category == k; }))
                continue;
            sanctionPick_.add(static_cast<int>(sanctions_.size()), sanctionPick_.empty() ? 1 : 10);
            sanctions_.push_back({k, {S(u"按公司奖惩制度处理")}});
        }

        for (int k = 0; k < KindCount; ++k)
            for (int i = 0; i < static_cast<int>(std::size(kCourses)); ++i)
                if (kCourses[i].kinds & bit(k))
                    coursePick_[k].add(i, kCourses[i].internal ? 3 : 2);

        estates_ = words(kEstates);
        firmNames_ = words(kFirmNames);
        firmTrades_ = words(kFirmTrades);
        firmCities_ = words(kFirmCities);
        leaveReasons_ = words(kLeaveReasons);
        kindergartens_ = words(kKindergartens);
        primarySchools_ = words(kPrimarySchools);
        middleSchools_ = words(kMiddleSchools);
        topUniversities_ = words(kTopUniversities);
        universities_ = words(kUniversities);
        colleges_ = words(kColleges);
        technicalSchools_ = words(kTechnicalSchools);
        skilledWorkerSchools_ = words(kSkilledWorkerSchools);
        contractRemarks_ = words(kContractRemarks);
        for (int k = 0; k < KindCount; ++k) {
            majors_[k] = words(kProfiles[k].majors);
            vocational_[k] = words(kProfiles[k].vocational);
            positions_[k] = words(kProfiles[k].positions);
            workContent_[k] = words(kProfiles[k].workContent);
        }
        for (const District &d : kSuzhouDistricts)
            streets_.push_back(words(d.streets));
    }

    // The first new employee number: one more than the highest number of
    // the configured width that consists of digits only.
    qint64 firstNumber()
    {
        width_ = std::clamp(data::settingInt(data::setting::NumberWidth, data::setting::DefaultNumberWidth), 4, 8);
        const Value highest = c_.scalar(data::Query(
            "SELECT max(员工编号) FROM 基本表 WHERE length(员工编号) = ? AND 员工编号 NOT GLOB '*[^0-9]*'", {width_}));
        const qint64 first = highest.isNull() ? 1 : highest.toText().toLongLong() + 1;
        qint64 limit = 1;
        for (int i = 0; i < width_; ++i)
            limit *= 10;
        if (first + o_.employees > limit) {
            throw data::DbError(data::DbCondition::Other,
                                QStringLiteral("%1 位的员工编号已不够 %2 名新员工使用（最大编号为 %3）。")
                                    .arg(width_)
                                    .arg(o_.employees)
                                    .arg(padded(limit - 1, width_)));
        }
        return first;
    }

    void prepareDepartments()
    {
        const data::ResultSet rs = c_.select(
            data::Query("SELECT 部门级码, 部门名称, 主管 FROM 部门表 WHERE 部门级码 <> 'J' ORDER BY 部门级码"));
        if (rs.rowCount() == 0) {
            TreeBuilder b(rng_);
            depts_ = b.build(o_.employees);
            newTree_ = true;
            for (const Dept &d : depts_) {
                c_.execute(data::Query(
                    "INSERT INTO 部门表 (部门级码, 部门名称, 级别, 部门电话, 部门职责) VALUES (?, ?, ?, ?, ?)",
                    {d.code, d.name, QString::number(d.level), d.phone, d.duties}));
            }
            summary_.departments = static_cast<int>(depts_.size());
        } else {
            // Employees go into the departments that are there.
            std::unordered_map<QString, int> byCode;
            for (int r = 0; r < rs.rowCount(); ++r) {
                Dept d;
                d.code = rs.text(r, 0);
                d.name = rs.text(r, 1);
                d.head = rs.text(r, 2);
                d.level = std::max(1, static_cast<int>((d.code.size() - 1) / 3));
                const auto parent = byCode.find(d.code.left(d.code.size() - 3));
                const int parentKind = parent == byCode.end() ? -1 : depts_[parent->second].kind;
                d.kind = kindFromName(d.name, parentKind);
                const auto top = byCode.find(d.code.left(4));
                d.branch = top == byCode.end() ? r : top->second;
                if (parent != byCode.end())
                    ++depts_[parent->second].children;
                byCode.emplace(d.code, r);
                depts_.push_back(std::move(d));
            }
            for (Dept &d : depts_)
                d.weight = d.children > 0 ? 2 : (d.kind == Production || d.kind == Sales) ? 10 : 5;
        }
        for (int i = 0; i < static_cast<int>(depts_.size()); ++i) {
            deptPick_.add(i, depts_[i].weight);
            branchPick_[depts_[i].branch].add(i, depts_[i].weight);
        }

        const int n = o_.employees;
        if (newTree_) {
            headCount_ = std::min(n, static_cast<int>(depts_.size()));
            execCount_ = n >= headCount_ + 20 ? 3 : 0;
        }
        // Situations that must be there, one or two of each, when there are
        // enough people for them.
        std::vector<Designated> wanted = {
            {Scenario::ContractEndsSoon, 1, 6},   {Scenario::ContractEndsSoon, 8, 30},
            {Scenario::ProbationEndsSoon, 0, 3},  {Scenario::ProbationEndsSoon, 4, 7},
            {Scenario::BirthdaySoon, 0, 3},       {Scenario::BirthdaySoon, 4, 6},
            {Scenario::NoContract, 0, 0},         {Scenario::NoContract, 0, 0},
            {Scenario::Reinstated, 0, 0},
        };
        for (int k = 0; k < ordinaryLeaves_.size(); ++k)
            wanted.push_back({Scenario::Leaves, k, k});
        const int room = n - headCount_ - execCount_;
        if (room >= static_cast<int>(wanted.size()) * 4)
            designated_ = wanted;

        // Years of birth: the age structure of a manufacturing company.
        const int newest = std::min(2004, today_.year() - 19);
        for (int y = std::min(1960, newest); y <= newest; ++y) {
            const int age = today_.year() - y;
            birthYears_.add(y, age <= 24 ? 7 : age <= 34 ? 14 : age <= 44 ? 12 : age <= 54 ? 8 : age <= 59 ? 5 : 3);
        }
    }

    // The highest serials of the change-record stems and contract months
    // already used, so that new numbers continue them.
    void readCounters()
    {
        const data::ResultSet records = c_.select(data::Query(
            "SELECT substr(记录编号, 1, 8), max(记录编号) FROM 调动记录 "
            "WHERE 记录编号 GLOB '[A-Z][A-Z][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' GROUP BY 1"));
        for (int r = 0; r < records.rowCount(); ++r) {
            const QString stem = records.text(r, 0);
            const int prefix = recordPrefixIndex(QStringView(stem).left(2));
            if (prefix >= 0)
                recordSerials_[prefix * 1000000 + stem.mid(2).toInt()] = records.text(r, 1).right(4).toInt();
        }
        const data::ResultSet contracts = c_.select(data::Query(
            "SELECT substr(合同编号, 1, 6), max(合同编号) FROM 合同表 "
            "WHERE 合同编号 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' GROUP BY 1"));
        for (int r = 0; r < contracts.rowCount(); ++r)
            contractSerials_[contracts.text(r, 0).toInt()] = contracts.text(r, 1).right(4).toInt();

        data::Cursor ids = c_.cursor(data::Query("SELECT 身份证 FROM 基本表 WHERE 身份证 IS NOT NULL"));
        while (ids.next()) {
            const QString id = ids.value(0).toText();
            bool ok = false;
            const std::uint64_t key = id.left(17).toULongLong(&ok);
            if (ok && id.size() >= 17)
                identities_.insert(key);
        }
    }

    static int recordPrefixIndex(QStringView prefix)
    {
        static const char16_t *const prefixes[] = {u"JZ", u"TZ", u"LZ", u"FZ"};
        for (int i = 0; i < 4; ++i)
            if (prefix == QStringView(prefixes[i]))
                return i;
        return -1;
    }

    QString recordNumber(const char16_t *prefix, const QDate &date)
    {
        const int yyyymm = date.year() * 100 + date.month();
        int &serial = recordSerials_[recordPrefixIndex(prefix) * 1000000 + yyyymm];
        if (++serial > 9999) {
            throw data::DbError(data::DbCondition::Other,
                                QStringLiteral("%1%2 的变动记录编号已用完（每月最多 9999 条）。").arg(S(prefix)).arg(yyyymm));
        }
        return S(prefix) + QString::number(yyyymm) + padded(serial, 4);
    }

    QString contractNumber(const QDate &start)
    {
        const int yyyymm = start.year() * 100 + start.month();
        int &serial = contractSerials_[yyyymm];
        if (++serial > 9999) {
            throw data::DbError(data::DbCondition::Other,
                                QStringLiteral("%1 的合同编号已用完（每月最多 9999 份）。").arg(yyyymm));
        }
        return QString::number(yyyymm) + padded(serial, 4);
    }

    // --- the people ---------------------------------------------------------

    Core makeCore(int i, std::uint64_t seed)
    {
        Core c;
        c.rng = Rng(seed);
        Rng &r = c.rng;
        if (i < headCount_) {
            c.role = Role::Head;
            c.dept = i;
            c.post = depts_[i].headPost;
        } else if (i < headCount_ + execCount_) {
            c.role = Role::Executive;
            c.dept = 0; // 总经理办公室
            c.post = i == headCount_ ? GeneralManager : DeputyGeneralManager;
        } else {
            c.dept = deptPick_.pick(r);
            const int d = i - headCount_ - execCount_;
            if (d < static_cast<int>(designated_.size())) {
                c.scenario = designated_[d].scenario;
                c.scenarioParam = r.between(designated_[d].low, designated_[d].high);
            } else if (r.chance(0.008)) {
                c.scenario = Scenario::ContractEndsSoon;
                c.scenarioParam = r.between(1, 30);
            } else if (r.chance(0.005)) {
                c.scenario = Scenario::ProbationEndsSoon;
                c.scenarioParam = r.between(0, 7);
            } else if (r.chance(0.035)) {
                c.scenario = Scenario::NoContract;
            }
        }
        const Dept &dept = depts_[c.dept];
        const KindProfile &profile = kProfiles[dept.kind];
        const bool serving = c.role != Role::Staff || c.scenario == Scenario::ContractEndsSoon
                             || c.scenario == Scenario::ProbationEndsSoon || c.scenario == Scenario::BirthdaySoon
                             || c.scenario == Scenario::Reinstated;
        c.male = r.chance(profile.malePercent / 100.0);
        c.temporary = c.role == Role::Staff && c.scenario == Scenario::None
                      && (dept.kind == Production || dept.kind == Logistics) && r.chance(0.06);
        c.contract = c.scenario != Scenario::NoContract;

        // Birth.
        const int y0 = today_.year();
        const int newest = std::min(2004, y0 - 19);
        int year;
        if (c.role == Role::Head)
            year = r.between(std::max(1960, y0 - 52), std::min(newest, y0 - 30));
        else if (c.role == Role::Executive)
            year = r.between(std::max(1960, y0 - 54), std::min(newest, y0 - 40));
        else {
            year = birthYears_.pick(r);
            if (serving && y0 - year > 48)
                year = r.between(std::max(1960, y0 - 48), newest);
        }
        const QDate jan1(year, 1, 1);
        c.birth = jan1.addDays(r.below(jan1.daysInYear()));
        if (c.scenario == Scenario::BirthdaySoon) {
            const QDate day = today_.addDays(c.scenarioParam);
            c.birth = QDate(year, day.month(), day.day());
            if (!c.birth.isValid()) // 29 February
                c.birth = QDate(year - year % 4, day.month(), day.day());
        }

        // Schooling and working life.
        int edu = educationPick_[dept.kind].pick(r);
        if (year < 1972 && edu + 1 < static_cast<int>(education_.size()) && r.chance(0.4))
            ++edu;
        const QDate latestGraduation = today_.addDays(-60);
        auto graduationOf = [&](int e) {
            const int y = year + education_[e].gradAge + (r.chance(0.3) ? 1 : 0);
            return QDate(y, 7, 1).addDays(r.between(-12, 10));
        };
        QDate graduation = graduationOf(edu);
        while (graduation > latestGraduation && edu + 1 < static_cast<int>(education_.size()))
            graduation = graduationOf(++edu);
        c.education = edu;
        c.graduation = std::min(graduation, latestGraduation);
        if (education_[edu].level >= kLevelJunior)
            c.workStart = c.birth.addYears(r.between(16, 18)).addDays(r.below(200));
        else
            c.workStart = c.graduation.addDays(r.between(5, 150));
        c.workStart = std::min(c.workStart, today_.addDays(-30));
        const bool office = dept.kind == Executive || dept.kind == Hr || dept.kind == Finance || dept.kind == Rd
                            || dept.kind == Quality;
        c.retire = c.birth.addYears(c.male ? 60 : (office || education_[edu].level <= kLevelCollege) ? 55 : 50);

        // Joining.
        QDate lo = std::max(c.workStart, kFounded);
        QDate hi = std::min(today_.addDays(-1), c.retire.addDays(-400));
        if (c.role == Role::Head)
            hi = std::min(hi, today_.addYears(-3));
        else if (c.role == Role::Executive)
            hi = std::min(hi, today_.addYears(-5));
        else if (c.scenario == Scenario::Reinstated || c.scenario == Scenario::Leaves)
            hi = std::min(hi, today_.addYears(-2));
        if (c.temporary)
            lo = std::max(lo, today_.addDays(-1200));
        if (hi < lo)
            hi = lo;
        if (c.workStart >= kFounded && r.chance(0.3))
            c.join = std::min(hi, c.workStart.addDays(r.below(45)));
        else
            c.join = lo.addDays(static_cast<qint64>(std::floor(static_cast<double>(lo.daysTo(hi)) * std::sqrt(r.unit()))));

        if (c.scenario == Scenario::ContractEndsSoon) {
            const QDate end = today_.addDays(c.scenarioParam);
            int term = r.between(1, 3);
            QDate start = end.addDays(1).addYears(-term);
            while (term > 1 && start < c.workStart)
                start = end.addDays(1).addYears(-(--term));
            if (start >= c.workStart && c.retire > today_.addDays(400)) {
                c.join = start;
                c.firstTerm = term;
            } else {
                c.scenario = Scenario::None;
            }
        } else if (c.scenario == Scenario::ProbationEndsSoon) {
            static constexpr int lengths[] = {60, 90, 90, 180};
            const int probation = lengths[r.below(4)];
            const QDate start = today_.addDays(c.scenarioParam - probation);
            if (start >= c.workStart) {
                c.join = start;
                c.probation = probation;
                c.firstTerm = probation == 60 ? 2 : 3;
            } else {
                c.scenario = Scenario::None;
            }
        }

        // Leaving.
        auto goAway = [&] {
            c.awayKind = awayPick_.pick(r);
            c.awayFrom = r.date(c.join.addDays(365), today_.addDays(-200));
            c.awayUntil = std::min(c.awayFrom.addDays(r.between(90, 540)), today_.addDays(-10));
        };
        const qint64 tenure = c.join.daysTo(today_);
        if (serving) {
            if (c.scenario == Scenario::Reinstated)
                goAway();
        } else if (c.scenario == Scenario::Leaves) {
            c.leaveKind = ordinaryLeaves_[c.scenarioParam];
            c.leave = r.date(c.join.addDays(std::clamp<qint64>(tenure / 2, 1, 180)), today_.addDays(-1));
        } else if (c.retire <= today_) {
            if (r.chance(0.85)) {
                c.leaveKind = retireKind_;
                c.leave = c.retire;
            } else {
                c.leaveKind = leavePick_.pick(r);
                c.leave = r.date(c.join.addDays(180), c.retire.addDays(-30));
            }
        } else if (tenure > 240 && r.chance(0.09)) {
            c.leaveKind = leavePick_.pick(r);
            c.leave = r.date(c.join.addDays(180), today_.addDays(-1));
        } else if (tenure > 3 * 365 && r.chance(0.035)) {
            goAway();
        }
        return c;
    }

    int juniorPost(Rng &r, int kind) { return juniorPosts_[kind].pick(r); }

    int staffPost(Rng &r, const Dept &d, int age)
    {
        if (age >= 32) {
            if (d.level == 1 && r.chance(0.04))
                return DeputyManager;
            if (d.level == 2 && r.chance(0.04))
                return DeputyDirector;
            if (!(d.kind == Production && d.level >= 3) && r.chance(0.1))
                return Supervisor;
        }
        return juniorPost(r, d.kind);
    }

    // 职位 of the staff of a kind of department; the engineers' posts want a
    // degree or a college diploma.
    QString staffPosition(Rng &r, int kind, int educationLevel)
    {
        const QStringList &list = positions_[kind];
        for (int attempt = 0; attempt < 6; ++attempt) {
            const QString &p = r.pick(list);
            if (educationLevel <= kLevelCollege || !p.endsWith(QStringLiteral("工程师")))
                return p;
        }
        return list.first();
    }

    int otherDept(Rng &r, int d)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int candidate = (r.chance(0.85) ? branchPick_[depts_[d].branch] : deptPick_).pick(r);
            if (candidate != d)
                return candidate;
        }
        return d == 0 ? 1 : 0;
    }

    QString givenName(Rng &r, bool male, int birthYear, const QString &surname, int *index = nullptr)
    {
        const int sex = male ? 1 : 0;
        const int era = eraOf(birthYear) == Old ? 0 : eraOf(birthYear) == Mid ? 1 : 2;
        int g = givenPick_[sex][era].pick(r);
        if (given_[sex][g].front() == surname.back())
            g = givenPick_[sex][era].pick(r);
        if (index)
            *index = g;
        return given_[sex][g];
    }

    QString personName(Rng &r, bool male, int birthYear, QString surname = {})
    {
        if (surname.isEmpty())
            surname = surnames_[surnamePick_.pick(r)];
        return surname + givenName(r, male, birthYear, surname);
    }

    QString identityNumber(Rng &r, const RegionDef &region, const QDate &birth, bool male)
    {
        const QString stem = S(region.code) + data::dateText(birth).remove(u'-');
        QString first17;
        for (int attempt = 0; attempt < 64; ++attempt) {
            const int serial = male ? r.below(500) * 2 + 1 : (r.below(499) + 1) * 2;
            first17 = stem + padded(serial, 3);
            if (identities_.insert(first17.toULongLong()).second)
                break;
        }
        return first17 + identityCheck(first17);
    }

    QString mobile(Rng &r)
    {
        return QString::number(kMobilePrefixes[r.below(std::size(kMobilePrefixes))]) + randomDigits(r, 8);
    }

    QString landline(Rng &r)
    {
        return QStringLiteral("0512-") + (r.chance(0.7) ? QStringLiteral("6") : QStringLiteral("5")) + randomDigits(r, 7);
    }

    QString homeAddress(Rng &r)
    {
        const int d = r.below(std::size(kSuzhouDistricts));
        const QString estate = r.pick(estates_);
        QString address = QStringLiteral("苏州市") + S(kSuzhouDistricts[d].name);
        if (r.chance(0.8))
            address += r.pick(streets_[d]) + QString::number(r.between(1, 399)) + QStringLiteral("号");
        return address + estate + QString::number(r.between(1, 40)) + QStringLiteral("幢")
               + QString::number(r.between(1, 18)) + padded(r.between(1, 4), 2) + QStringLiteral("室");
    }

    static QString homeCity(const RegionDef &region)
    {
        return region.city[0] ? S(region.city) : S(region.province);
    }

    QString email(Rng &r, int surname, bool male, int given, int birthYear)
    {
        static const char *const providers[] = {"163.com", "126.com", "sina.com", "139.com", "foxmail.com",
                                                "hotmail.com", "outlook.com", "sohu.com"};
        if (r.chance(0.35))
            return QString::number(r.between(10000, 99999)) + randomDigits(r, r.between(0, 5)) + QStringLiteral("@qq.com");
        QString local = surnamePinyin_[surname] + givenPinyin_[male ? 1 : 0][given];
        const int style = r.below(3);
        if (style == 0)
            local += padded(birthYear % 100, 2);
        else if (style == 1)
            local += QString::number(r.between(1, 999));
        return local + u'@' + QString::fromLatin1(providers[r.below(std::size(providers))]);
    }

    QString titleFor(Rng &r, int kind, int level, int age)
    {
        const char16_t *t = u"无";
        const bool higher = level <= kLevelCollege;
        auto ladder = [&](const char16_t *first, const char16_t *second, const char16_t *third, const char16_t *fourth) {
            if (!higher)
                return r.chance(0.3) ? first : u"无";
            if (age < 27)
                return r.chance(0.6) ? second : first;
            if (age < 40)
                return r.chance(0.7) ? third : second;
            return r.chance(level <= kLevelBachelor ? 0.4 : 0.1) ? fourth : third;
        };
        switch (kind) {
        case Rd:
        case Quality: t = ladder(u"技术员", u"助理工程师", u"工程师", u"高级工程师"); break;
        case Finance: t = ladder(u"会计员", u"助理会计师", u"会计师", u"高级会计师"); break;
        case Production:
        case Logistics:
            if (age > 45 && r.chance(0.08))
                t = u"高级技师";
            else if (age > 32 && r.chance(0.15))
                t = u"技师";
            else if (level <= kLevelVocational && r.chance(0.2))
                t = u"技术员";
            break;
        default:
            if ((kind == Executive || kind == Hr) && age > 40 && r.chance(0.05))
                t = age > 50 ? u"高级政工师" : u"政工师";
            else if (r.chance(0.6))
                t = ladder(u"无", u"助理经济师", u"经济师", u"高级经济师");
            break;
        }
        return resolved(titles_, S(t), S(u"无"));
    }

    QString marriage(Rng &r, int age)
    {
        const char16_t *m = u"未婚";
        if (age >= 22 && age < 30) {
            const double married = (age - 21) * 0.08;
            const double x = r.unit();
            m = x < married ? u"已婚" : x < married + 0.01 ? u"离异" : u"未婚";
        } else if (age >= 30) {
            const int x = r.below(100);
            if (age < 40)
                m = x < 85 ? u"已婚" : x < 93 ? u"未婚" : x < 99 ? u"离异" : u"丧偶";
            else
                m = x < 88 ? u"已婚" : x < 94 ? u"离异" : x < (age > 55 ? 99 : 97) ? u"丧偶" : u"未婚";
        }
        return S(m);
    }

    // The amounts of a total: basic, post, grade and other allowances; whole
    // yuan, so that they add up exactly.
    static std::array<double, 4> split(double total, const std::array<double, 3> &shares)
    {
        const double post = std::round(total * shares[0]);
        const double grade = std::round(total * shares[1]);
        const double other = std::round(total * shares[2]);
        return {total - post - grade - other, post, grade, other};
    }

    void writeEmployee(Core &c, const QString &number)
    {
        Rng &r = c.rng;
        const Dept &home = depts_[c.dept];
        const int kind = home.kind;
        const KindProfile &profile = kProfiles[kind];
        const int age = today_.year() - c.birth.year();
        const Education &edu = education_[c.education];
        const bool inService = c.leaveKind.isEmpty();
        const QDate end = inService ? today_ : c.leave;

        // Name and origin.
        const int surnameIndex = surnamePick_.pick(r);
        const QString surname = surnames_[surnameIndex];
        int givenIndex = 0;
        const QString name = surname + givenName(r, c.male, c.birth.year(), surname, &givenIndex);
        const RegionDef &region = kRegions[regionPick_.pick(r)];
        const bool local = &region < kRegions + kLocalRegions;
        const QString identity = identityNumber(r, region, c.birth, c.male);
        const QString marital = marriage(r, age);
        const QString political = (c.role != Role::Staff ? politicsLeader_ : age < 28 ? politicsYoung_ : politicsAdult_).pick(r);

        // Schooling.
        QString school, major;
        switch (edu.level) {
        case 0:
        case 1: school = r.pick(topUniversities_); break;
        case kLevelBachelor: school = r.pick(r.chance(0.4) ? topUniversities_ : universities_); break;
        case kLevelCollege: school = r.pick(colleges_); break;
        case 4: school = r.pick(technicalSchools_); break;
        case kLevelVocational: school = r.pick(skilledWorkerSchools_); break;
        case 8: school = homeCity(region) + QStringLiteral("实验小学"); break;
        default: school = homeCity(region) + QStringLiteral("第") + S(kChineseNumbers[r.below(6)]) + QStringLiteral("中学"); break;
        }
        if (edu.level <= kLevelCollege)
            major = r.pick(majors_[kind]);
        else if (edu.level <= kLevelVocational)
            major = r.pick(vocational_[kind]);

        // Career in the company: hiring, transfers, the current post.
        const int currentPost = c.post >= 0 ? c.post : staffPost(r, home, age);
        std::vector<QDate> transferDates;
        const qint64 span = c.join.daysTo(end);
        if (depts_.size() >= 2 && span > 400) {
            const double years = static_cast<double>(span) / 365.0;
            const double p = std::min(0.5, 0.04 * years) + (c.role != Role::Staff ? 0.3 : 0.0);
            int count = 0;
            if (r.chance(p)) {
                count = 1;
                if (years >= 4 && r.chance(0.3))
                    count = (years >= 8 && r.chance(0.3)) ? 3 : 2;
            }
            for (int t = 0; t < count; ++t) {
                for (int attempt = 0; attempt < 6; ++attempt) {
                    const QDate d = r.date(c.join.addDays(120), end.addDays(-30));
                    const bool away = c.awayFrom.isValid() && d >= c.awayFrom.addDays(-30) && d <= c.awayUntil.addDays(30);
                    if (away || std::find(transferDates.begin(), transferDates.end(), d) != transferDates.end())
                        continue;
                    transferDates.push_back(d);
                    break;
                }
            }
            std::sort(transferDates.begin(), transferDates.end());
        }
        std::vector<Step> steps(transferDates.size() + 1);
        steps.back().dept = c.dept;
        steps.back().post = currentPost;
        for (int j = static_cast<int>(transferDates.size()) - 1; j >= 0; --j) {
            steps[j].dept = otherDept(r, steps[j + 1].dept);
            steps[j].post = juniorPost(r, depts_[steps[j].dept].kind);
        }
        steps[0].date = c.join;
        for (std::size_t j = 0; j < transferDates.size(); ++j)
            steps[j + 1].date = transferDates[j];
        auto stepAt = [&](const QDate &d) -> const Step & {
            std::size_t k = 0;
            while (k + 1 < steps.size() && steps[k + 1].date <= d)
                ++k;
            return steps[k];
        };

        QString position;
        if (c.role == Role::Head)
            position = home.headTitle;
        else if (c.role == Role::Executive)
            position = S(kPosts[currentPost].name);
        else if (currentPost == DeputyManager || currentPost == DeputyDirector)
            position = S(kPosts[currentPost].name);
        else
            position = staffPosition(r, kind, edu.level);
        const QString title = titleFor(r, kind, edu.level, age);
        const QString category = c.temporary ? temporaryCategory_
                                 : (c.role != Role::Staff || currentPost <= Supervisor) ? leaderCategory_
                                                                                         : categoryPick_[kind].pick(r);

        // The contract and its renewals.
        int term = 0, probation = 0;
        QDate firstEnd, lastEnd;
        std::vector<Renewal> renewals;
        if (c.contract) {
            auto drawTerm = [&] {
                const int x = r.below(100);
                return x < 15 ? 1 : x < 30 ? 2 : x < 75 ? 3 : 5;
            };
            term = c.firstTerm ? c.firstTerm : c.temporary ? 1 : drawTerm();
            probation = c.probation      ? c.probation
                        : term == 1      ? 30
                        : term == 2      ? 60
                        : r.chance(0.6)  ? 90
                        : r.chance(0.5)  ? 180
                                         : 60;
            firstEnd = c.join.addYears(term).addDays(-1);
            QDate e = firstEnd;
            const QDate sixty = c.birth.addYears(60);
            while (c.scenario != Scenario::ContractEndsSoon && e < end && renewals.size() < 3) {
                const QDate start = e.addDays(1);
                const int done = static_cast<int>(renewals.size());
                const bool canBeIndefinite = !c.temporary && sixty > start.addYears(2);
                const bool mustBeIndefinite = done == 2 && start.addYears(5) <= end;
                if (canBeIndefinite
                    && (mustBeIndefinite || (done >= 1 && r.chance(0.3)) || (start.daysTo(end) > 3650 && r.chance(0.4)))) {
                    renewals.push_back({start, sixty, true});
                    e = sixty;
                    break;
                }
                const int t = c.temporary ? 1 : done == 2 ? 5 : drawTerm();
                renewals.push_back({start, start.addYears(t), false});
                e = renewals.back().end;
            }
            lastEnd = e;
        }

        // Probation.
        const QDate probationEnd = c.contract ? c.join.addDays(probation) : c.join.addMonths(3);
        const bool regular = probationEnd < today_ && probationEnd <= end;

        // Salary history: the pay at joining (four fifths during probation),
        // at the end of probation, and a few rises.
        const std::array<double, 3> shares{r.between(25, 35) / 100.0, r.between(10, 15) / 100.0, r.between(5, 10) / 100.0};
        const double personal = kEducationPay[edu.level] * profile.payFactor * (0.88 + r.below(28) / 100.0);
        auto payAt = [&](const QDate &d) { return std::round(payIndex(d.year()) * kPosts[stepAt(d).post].payFactor * personal); };
        std::vector<SalaryRow> pay;
        pay.push_back({c.join, std::round(payAt(c.join) * 0.8)});
        if (regular) {
            pay.push_back({probationEnd, payAt(probationEnd)});
            // The pay the archive holds now comes from one of the last
            // general rises (1 January); a promotion or an earlier rise may
            // lie between.
            std::vector<QDate> rises;
            QDate latest;
            for (int y = std::max(end.year() - 2, probationEnd.year() + 1); y <= end.year(); ++y) {
                const QDate d(y, 1, 1);
                if (d > probationEnd.addDays(180) && d <= end && r.chance(0.7))
                    latest = d;
            }
            const QDate before = latest.isValid() ? latest.addDays(-180) : end;
            for (const QDate &d : transferDates)
                if (d > probationEnd.addDays(60) && d < before)
                    rises.push_back(d);
            for (int y = probationEnd.year() + 1; y <= before.year(); ++y) {
                const QDate d(y, 1, 1);
                if (d > probationEnd.addDays(180) && d < before && std::find(rises.begin(), rises.end(), d) == rises.end())
                    rises.push_back(d);
            }
            if (!rises.empty() && r.chance(0.6))
                pay.push_back({rises[r.below(static_cast<qint64>(rises.size()))], 0.0});
            if (latest.isValid())
                pay.push_back({latest, 0.0});
            for (std::size_t k = 2; k < pay.size(); ++k)
                pay[k].total = payAt(pay[k].date);
        }
        for (std::size_t k = 1; k < pay.size(); ++k)
            pay[k].total = std::max(pay[k].total, pay[k - 1].total + std::max(50.0, std::round(pay[k - 1].total * 0.03)));
        const double probationPay = pay[0].total;
        const double regularPay = regular ? pay[1].total : std::max(payAt(probationEnd), probationPay + 50.0);

        // Contact and origin.
        const QString phone = r.chance(c.birth.year() < 1980 ? 0.7 : 0.4) ? landline(r) : QString();
        const QString cell = c.birth.year() < 1965 && r.chance(0.1) ? QString() : mobile(r);
        const QString mail = r.chance(c.birth.year() < 1970 ? 0.5 : 0.85)
                                 ? email(r, surnameIndex, c.male, givenIndex, c.birth.year())
                                 : QString();
        const QString address = homeAddress(r);
        QString household;
        if (local || r.chance(0.35)) {
            const RegionDef &h = local ? region : kRegions[r.below(kLocalRegions)];
            household = S(h.province) + S(h.city) + S(h.district);
        } else {
            household = S(region.province) + S(region.city) + S(region.district);
        }

        // Former employers.
        std::vector<Job> jobs;
        const qint64 gap = c.workStart.daysTo(c.join);
        if (gap >= 180 && r.chance(0.92)) {
            const int years = static_cast<int>(gap / 365);
            const int count = years < 2 ? 1 : years < 6 ? r.between(1, 2) : r.between(1, 3);
            std::vector<QDate> starts;
            for (int j = 1; j < count; ++j)
                starts.push_back(r.date(c.workStart.addDays(90), c.join.addDays(-90)));
            std::sort(starts.begin(), starts.end());
            // Each job lasts a few months at least.
            starts.insert(starts.begin(), c.workStart);
            for (std::size_t j = 1; j < starts.size();) {
                if (starts[j - 1].daysTo(starts[j]) < 60)
                    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(j));
                else
                    ++j;
            }
            for (std::size_t j = 0; j < starts.size(); ++j) {
                Job job;
                job.from = starts[j];
                const QDate next = j + 1 < starts.size() ? starts[j + 1] : c.join;
                job.to = std::max(job.from.addDays(30), next.addDays(-r.between(1, 30)));
                const int jobKind = r.chance(0.7) ? kind : r.below(KindCount);
                QString city = r.pick(firmCities_);
                if (!local && r.chance(0.3))
                    city = homeCity(region).chopped(1);
                const int form = r.below(100);
                job.employer = city + r.pick(firmNames_) + r.pick(firmTrades_)
                               + S(form < 60 ? u"有限公司" : form < 75 ? u"股份有限公司" : form < 90 ? u"厂" : u"集团有限公司");
                job.post = staffPosition(r, jobKind, edu.level);
                job.content = r.pick(workContent_[jobKind]);
                job.pay = std::round(payIndex(job.from.year()) * 0.85 * (0.8 + r.below(31) / 100.0));
                job.reason = r.pick(leaveReasons_);
                jobs.push_back(std::move(job));
            }
        }

        // Résumé.
        QStringList resume;
        if (edu.level <= 1) {
            const int masterStart = c.graduation.year() - edu.years;
            resume << QStringLiteral("%1.09-%2.07  %3 %4专业 大学本科")
                          .arg(masterStart - 4)
                          .arg(masterStart)
                          .arg(r.pick(r.chance(0.5) ? topUniversities_ : universities_), major);
        }
        if (edu.level <= kLevelVocational) {
            resume << QStringLiteral("%1.09-%2  %3 %4专业 %5")
                          .arg(c.graduation.year() - edu.years)
                          .arg(yearMonth(c.graduation), school, major, edu.name);
        } else {
            resume << QStringLiteral("%1.09-%2  %3 %4")
                          .arg(c.graduation.year() - edu.years)
                          .arg(yearMonth(c.graduation), school, edu.name);
        }
        for (const Job &j : jobs)
            resume << QStringLiteral("%1-%2  %3 %4").arg(yearMonth(j.from), yearMonth(j.to), j.employer, j.post);
        resume << QStringLiteral("%1-%2  本公司%3 %4")
                      .arg(yearMonth(c.join), inService ? QStringLiteral("至今") : yearMonth(c.leave),
                           depts_[steps[0].dept].name, S(kPosts[steps[0].post].name));
        for (std::size_t j = 1; j < steps.size(); ++j)
            resume << QStringLiteral("%1  调%2任%3")
                          .arg(yearMonth(steps[j].date), depts_[steps[j].dept].name, S(kPosts[steps[j].post].name));

        if (c.role == Role::Head)
            depts_[c.dept].head = name;

        // --- writing ---------------------------------------------------------
        const QString contractKind = !c.contract                                     ? QString()
                                     : !renewals.empty() && renewals.back().indefinite ? S(u"无固定期限合同")
                                     : c.temporary                                   ? S(u"临时合同工")
                                     : c.join < QDate(1996, 1, 1) ? S(r.chance(0.5)   ? u"全民合同制员工"
                                                                      : r.chance(0.4) ? u"集体合同制员工"
                                                                                      : u"劳动合同")
                                     : (c.role != Role::Staff && edu.level <= 1 && r.chance(0.3)) ? S(u"特聘合同")
                                     : r.chance(0.05) ? S(u"劳动聘用合同")
                                                      : S(u"劳动合同");
        const Dept &joinDept = depts_[steps[0].dept];
        const QString status = inService ? S(u"在职") : c.leaveKind;
        c_.execute(data::Query(
            sqlEmployee_,
            {number, name, age, S(c.male ? u"男" : u"女"), c.birth, identity, marital, political, nationPick_.pick(r),
             edu.name, Value::textOrNull(major), school, c.graduation, position, title, postNames_[currentPost], Value::textOrNull(contractKind),
             category, c.workStart, c.join, Value::textOrNull(phone), Value::textOrNull(cell), Value::textOrNull(mail), address, S(region.native), status,
             home.code, resume.join(u'\n'), today_.year() - c.workStart.year(), today_.year() - c.join.year(),
             regular ? probationEnd : QDate(), regular, household, joinDept.name}));

        // Salary archive and history.
        const std::array<double, 4> current = split(pay.back().total, shares);
        {
            static const char16_t *const grades[] = {u"一", u"二", u"三"};
            const int grade = std::clamp(static_cast<int>(kPosts[currentPost].payFactor * 3) + (today_.year() - c.join.year()) / 6, 1, 12);
            const QString gradeText = S(kChineseNumbers[grade - 1]) + QStringLiteral("级") + S(grades[r.below(3)]) + QStringLiteral("档");
            const QString bank = bankPick_.empty() ? QString() : bankPick_.pick(r);
            QString account;
            for (const BankDef &b : kBanks)
                if (bank == S(b.name))
                    account = withLuhn(QString::fromLatin1(b.bin) + randomDigits(r, b.length - 7));
            if (account.isEmpty())
                account = withLuhn(QStringLiteral("6228") + randomDigits(r, 14));
            const QString formerName = r.chance(0.015) ? surname + givenName(r, c.male, c.birth.year(), surname) : QString();
            c_.execute(data::Query(sqlSalary_, {number, current[0], current[1], current[2], current[3], inService,
                                                gradeText, Value::textOrNull(bank), account, QStringLiteral("3205") + randomDigits(r, 8),
                                                QStringLiteral("120") + randomDigits(r, 9), Value::textOrNull(formerName),
                                                std::round(pay.back().total / 10.0) * 10.0}));
        }
        for (const SalaryRow &row : pay) {
            const std::array<double, 4> a = split(row.total, shares);
            c_.execute(data::Query(sqlSalaryChange_, {number, row.date, a[0], a[1], a[2], a[3], a[0] + a[1] + a[2] + a[3]}));
        }
        summary_.salaryChanges += static_cast<int>(pay.size());

        // Change journal.
        auto change = [&](const char16_t *prefix, const QDate &date, const QString &what, const Dept &dept,
                          const QString &oldDept, const QString &post, const QString &oldPost) {
            c_.execute(data::Query(sqlChange_, {number, name, date, what, dept.name, Value::textOrNull(oldDept), Value::textOrNull(post),
                                                Value::textOrNull(oldPost), recordNumber(prefix, date), dept.code}));
            ++summary_.changeRecords;
        };
        change(u"JZ", c.join, S(u"调入本单位"), joinDept, {}, {}, {});
        for (std::size_t j = 1; j < steps.size(); ++j) {
            if (c.awayFrom.isValid() && steps[j].date > c.awayUntil && steps[j - 1].date <= c.awayFrom) {
                const Step &s = stepAt(c.awayFrom);
                change(u"LZ", c.awayFrom, c.awayKind, depts_[s.dept], {}, postNames_[s.post], {});
                change(u"FZ", c.awayUntil, S(u"复职"), depts_[s.dept], {}, postNames_[s.post], {});
            }
            change(u"TZ", steps[j].date, S(u"内部调动"), depts_[steps[j].dept], depts_[steps[j - 1].dept].name,
                   postNames_[steps[j].post], postNames_[steps[j - 1].post]);
        }
        if (c.awayFrom.isValid() && steps.back().date <= c.awayFrom) {
            const Step &s = stepAt(c.awayFrom);
            change(u"LZ", c.awayFrom, c.awayKind, depts_[s.dept], {}, postNames_[s.post], {});
            change(u"FZ", c.awayUntil, S(u"复职"), depts_[s.dept], {}, postNames_[s.post], {});
        }
        if (!inService)
            change(u"LZ", c.leave, c.leaveKind, home, {}, postNames_[currentPost], {});

        // Contract.
        if (c.contract) {
            const QDate firstRenewal = renewals.empty() ? QDate() : renewals.front().start;
            const QString state = inService && lastEnd >= today_ ? S(u"生效") : S(u"失效");
            const QString remark = r.chance(0.08) ? r.pick(contractRemarks_) : QString();
            c_.execute(data::Query(
                sqlContract_,
                {contractNumber(c.join), number, name, contractKind, c.join, firstEnd,
                 data::calendarYearsBetween(c.join, firstEnd), probation, lastEnd, static_cast<int>(renewals.size()),
                 renewals.empty() ? Value() : Value(data::calendarYearsBetween(firstRenewal, lastEnd)),
                 data::calendarYearsBetween(c.join, lastEnd), probationPay, regularPay, state, Value::textOrNull(remark),
                 joinDept.code}));
            for (const Renewal &rn : renewals)
                c_.execute(data::Query(sqlRenewal_, {number, rn.start, rn.end,
                                                     data::calendarYearsBetween(rn.start, rn.end), rn.indefinite}));
            ++summary_.contracts;
            summary_.renewals += static_cast<int>(renewals.size());
        }

        writeTraining(r, c, number, name, end, stepAt);
        writeSanctions(r, c, number, end, stepAt);
        writeFamily(r, c, number, surname, marital, local);
        for (const Job &j : jobs)
            c_.execute(data::Query(sqlJob_, {number, j.employer, j.post, j.content, j.from, j.to, j.pay, j.reason}));
        summary_.workHistory += static_cast<int>(jobs.size());
    }

    template <class StepAt>
    void writeTraining(Rng &r, const Core &c, const QString &number, const QString &name, const QDate &end,
                       const StepAt &stepAt)
    {
        const int x = r.below(100);
        const int count = x < 30 ? 0 : x < 60 ? 1 : x < 80 ? 2 : x < 92 ? 3 : 4;
        if (count == 0 || c.join.daysTo(end) < 30)
            return;
        std::vector<int> taken;
        const QDate earliest = std::max(c.join.addDays(30), end.addYears(-8));
        for (int k = 0; k < count; ++k) {
            QString course, method, provider;
            int days = 1;
            double cost = 0;
            bool internal = true;
            QDate start;
            if (k == 0 && c.join >= end.addYears(-8) && r.chance(0.6)) {
                course = S(kInduction);
                method = S(u"讲座");
                provider = QStringLiteral("本公司人力资源部");
                start = std::min(c.join.addDays(r.between(0, 6)), end);
                cost = r.between(0, 20) * 10;
            } else {
                const Dept &d = depts_[c.dept];
                int i = coursePick_[d.kind].pick(r);
                if (std::find(taken.begin(), taken.end(), i) != taken.end())
                    i = coursePick_[d.kind].pick(r);
                if (std::find(taken.begin(), taken.end(), i) != taken.end())
                    continue;
                taken.push_back(i);
                const CourseDef &def = kCourses[i];
                course = S(def.name);
                method = S(def.method);
                internal = def.internal;
                provider = def.internal ? QStringLiteral("本公司") + S(def.provider) : S(def.provider);
                days = def.days;
                cost = r.between(def.costLow / 10, def.costHigh / 10) * 10;
                if (earliest.addDays(days) > end)
                    continue;
                start = r.date(earliest, end.addDays(-days));
            }
            const QDate finish = std::min(start.addDays(days - 1), end);
            const int score = std::max(r.between(45, 100), r.between(45, 100));
            const char16_t *result = score >= 90 ? u"优秀" : score >= 60 ? u"及格" : u"不及格";
            QString remark;
            if (score < 60 && r.chance(0.5))
                remark = QStringLiteral("需补考");
            else if (score >= 60 && !internal && r.chance(0.3))
                remark = method == u"送外委培" ? QStringLiteral("取得合格证书") : QStringLiteral("取得结业证书");
            c_.execute(data::Query(sqlTraining_, {number, name, course, method, provider, cost, score, S(result),
                                                  Value::textOrNull(remark), start, finish, depts_[stepAt(start).dept].code}));
            ++summary_.trainings;
        }
    }

    template <class StepAt>
    void writeSanctions(Rng &r, const Core &c, const QString &number, const QDate &end, const StepAt &stepAt)
    {
        if (sanctions_.empty())
            return;
        const double years = static_cast<double>(c.join.daysTo(end)) / 365.0;
        if (years < 0.3 || !r.chance(std::min(0.35, 0.05 + 0.015 * years)))
            return;
        const int x = r.below(100);
        const int count = x < 75 ? 1 : x < 95 ? 2 : 3;
        static const char16_t *const proposers[] = {u"公司工会", u"总经理办公室", u"安全环保部", u"质量管理部"};
        for (int k = 0; k < count; ++k) {
            const Sanction &s = sanctions_[sanctionPick_.pick(r)];
            const bool annual = s.category == u"年度先进个人";
            QDate date;
            if (annual) {
                const int year = r.between(c.join.year() + 1, end.year());
                date = QDate(year, 1, 10).addDays(r.below(45));
                if (date > end || date <= c.join)
                    continue;
            } else {
                date = r.date(c.join.addDays(60), end);
            }
            const QDate event = std::max(c.join, date.addDays(-r.between(3, 45)));
            const Dept &d = depts_[stepAt(date).dept];
            const int who = r.below(100);
            const QString proposer = who < 60                        ? d.name
                                     : who < 80 && !d.head.isEmpty() ? d.head
                                                                     : S(proposers[r.below(4)]);
            QString text = r.pick(s.texts);
            if (text.contains(QStringLiteral("%1"))) {
                if (annual)
                    text = text.arg(date.year() - 1);
                else if (s.category == u"记功")
                    text = text.arg(r.between(2, 30));
                else
                    text = text.arg(r.between(20, 300) * 100);
            }
            c_.execute(data::Query(sqlSanction_, {number, date, s.category, proposer, event, text}));
            ++summary_.rewards;
        }
    }

    void writeFamily(Rng &r, const Core &c, const QString &number, const QString &surname, const QString &marital,
                     bool local)
    {
        struct Relative {
            QString name;
            const char16_t *relation;
            QDate birth;
            bool farmer;
        };
        std::vector<Relative> candidates;
        const bool married = marital == u"已婚";
        const bool hadSpouse = married || marital == u"离异" || marital == u"丧偶";
        QString spouseSurname = surnames_[surnamePick_.pick(r)];
        auto bornAround = [&](const QDate &base, int yearsLow, int yearsHigh) {
            return base.addYears(r.between(yearsLow, yearsHigh)).addDays(r.between(-150, 150));
        };
        const QDate adult = today_.addYears(-18);
        if (married) {
            const QDate b = std::min(bornAround(c.birth, c.male ? 0 : -5, c.male ? 5 : 0), adult);
            candidates.push_back({personName(r, !c.male, b.year(), spouseSurname), c.male ? u"妻子" : u"丈夫", b, false});
        }
        const int employeeAge = today_.year() - c.birth.year();
        if (hadSpouse && employeeAge >= 25) {
            const int children = employeeAge >= 30 && r.chance(0.25) ? 2 : 1;
            for (int k = 0; k < children; ++k) {
                const QDate b = bornAround(c.birth, 23 + 3 * k, 30 + 4 * k);
                if (b > today_.addDays(-30))
                    break;
                const bool son = r.chance(0.52);
                candidates.push_back({personName(r, son, b.year(), c.male || spouseSurname.isEmpty() ? surname : spouseSurname),
                                      son ? u"儿子" : u"女儿", b, false});
            }
        }
        const QDate fatherBirth = bornAround(c.birth, -34, -22);
        const QDate motherBirth = bornAround(c.birth, -32, -21);
        const bool farming = !local && r.chance(0.5);
        if (today_.year() - fatherBirth.year() < 92)
            candidates.push_back({personName(r, true, fatherBirth.year(), surname), u"父亲", fatherBirth, farming});
        if (today_.year() - motherBirth.year() < 94)
            candidates.push_back({personName(r, false, motherBirth.year()), u"母亲", motherBirth, farming});
        if (r.chance(0.6) || candidates.empty()) {
            const bool elder = r.chance(0.5);
            const bool brother = r.chance(0.5);
            const QDate b = bornAround(c.birth, elder ? -8 : 1, elder ? -1 : 8);
            if (b < adult || candidates.empty())
                candidates.push_back({personName(r, brother, b.year(), surname),
                                      brother ? (elder ? u"哥哥" : u"弟弟") : (elder ? u"姐姐" : u"妹妹"), b, false});
        }
        if (married) {
            const QDate b = bornAround(c.birth, -33, -23);
            if (today_.year() - b.year() < 90) {
                candidates.push_back({personName(r, true, b.year(), spouseSurname), c.male ? u"岳父" : u"公公", b, false});
                candidates.push_back({personName(r, false, b.year() + 2), c.male ? u"岳母" : u"婆婆", b.addYears(2), false});
            }
        }
        const int count = std::min<int>(r.between(1, 4), static_cast<int>(candidates.size()));
        for (int k = 0; k < count; ++k) {
            const Relative &rel = candidates[k];
            const int age = today_.year() - rel.birth.year();
            QString work, post, phone;
            const QString political = (age < 14 ? politicsChild_ : age < 28 ? politicsYoung_ : politicsAdult_).pick(r);
            if (age < 3) {
                work = QStringLiteral("无");
            } else if (age < 6) {
                work = r.pick(kindergartens_);
                post = QStringLiteral("幼儿");
            } else if (age < 12) {
                work = r.pick(primarySchools_);
                post = QStringLiteral("学生");
            } else if (age < 18) {
                work = r.pick(middleSchools_);
                post = QStringLiteral("学生");
            } else if (age < 22 && r.chance(0.7)) {
                work = r.pick(universities_);
                post = QStringLiteral("学生");
            } else if (age >= 60) {
                work = QStringLiteral("已退休");
            } else if (rel.farmer) {
                work = QStringLiteral("务农");
                post = QStringLiteral("农民");
            } else {
                const Workplace &w = kWorkplaces[r.below(std::size(kWorkplaces))];
                work = S(w.name);
                post = S(w.post);
            }
            if (age >= 16 && r.chance(0.9))
                phone = mobile(r);
            const QDate birth = age >= 50 && r.chance(0.08) ? QDate() : rel.birth;
            c_.execute(data::Query(sqlFamily_, {number, rel.name, S(rel.relation), birth, work, Value::textOrNull(post), political,
                                                Value::textOrNull(phone)}));
            ++summary_.familyMembers;
        }
    }

    // Heads of the departments of a new tree: the employees who lead them,
    // others drawn for departments without one.
    void writeHeads()
    {
        if (!newTree_)
            return;
        for (Dept &d : depts_) {
            if (d.head.isEmpty()) {
                const bool male = rng_.chance(0.6);
                d.head = personName(rng_, male, today_.year() - rng_.between(30, 52));
            }
            c_.execute(data::Query("UPDATE 部门表 SET 主管 = ? WHERE 部门级码 = ?", {d.head, d.code}));
        }
    }

    data::Connection &c_;
    const SeedOptions &o_;
    const QDate today_;
    Rng rng_;
    SeedSummary summary_;
    int width_ = data::setting::DefaultNumberWidth;

    // Code tables.
    QStringList titles_, educations_, nations_, posts_, sanctionKinds_, politics_, categories_, banks_, leaveKinds_;

    // Choices.
    QStringList surnames_, surnamePinyin_;
    Weighted<int> surnamePick_;
    QStringList given_[2], givenPinyin_[2];
    Weighted<int> givenPick_[2][3];
    Weighted<int> regionPick_;
    std::vector<Education> education_;
    Weighted<int> educationPick_[KindCount];
    Weighted<QString> nationPick_, politicsYoung_, politicsAdult_, politicsLeader_, politicsChild_;
    Weighted<QString> categoryPick_[KindCount];
    QString leaderCategory_, temporaryCategory_;
    QString postNames_[PostCount];
    Weighted<int> juniorPosts_[KindCount];
    QStringList ordinaryLeaves_;
    QString retireKind_;
    Weighted<QString> leavePick_, awayPick_, bankPick_;
    std::vector<Sanction> sanctions_;
    Weighted<int> sanctionPick_;
    Weighted<int> coursePick_[KindCount];
    QStringList estates_, firmNames_, firmTrades_, firmCities_, leaveReasons_, kindergartens_, primarySchools_,
        middleSchools_, topUniversities_, universities_, colleges_, technicalSchools_, skilledWorkerSchools_,
        contractRemarks_;
    QStringList majors_[KindCount], vocational_[KindCount], positions_[KindCount], workContent_[KindCount];
    std::vector<QStringList> streets_;

    // Departments.
    std::vector<Dept> depts_;
    bool newTree_ = false;
    Weighted<int> deptPick_;
    std::unordered_map<int, Weighted<int>> branchPick_;
    int headCount_ = 0;
    int execCount_ = 0;
    std::vector<Designated> designated_;
    Weighted<int> birthYears_;

    // Numbers already given out.
    std::unordered_map<int, int> recordSerials_;   // prefix * 1000000 + yyyymm -> serial
    std::unordered_map<int, int> contractSerials_; // yyyymm -> serial
    std::unordered_set<std::uint64_t> identities_; // first 17 characters

    // Statements, the same texts for every row so that they stay prepared.
    QString sqlEmployee_, sqlSalary_, sqlSalaryChange_, sqlChange_, sqlContract_, sqlRenewal_, sqlTraining_,
        sqlSanction_, sqlFamily_, sqlJob_;
};

} // namespace

SeedSummary seedDemoData(data::Connection &c, const SeedOptions &options)
{
    if (options.employees <= 0)
        return {};
    const QDate today = options.today.isValid() ? options.today : data::today();
    data::Transaction t(c);
    Seeder seeder(c, options, today);
    SeedSummary s = seeder.run();
    t.commit();
    return s;
}

} // namespace pelora::admin
