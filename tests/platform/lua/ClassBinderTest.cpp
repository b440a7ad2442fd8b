/*
 * Checks how C++ classes, enumerations and functions appear to Lua scripts, from plain values and
 * shared objects to engine components. BindingFixture registers the sample types in a new Lua
 * state for each test; the tests then run script chunks and compare globals or evaluated
 * expressions with what C++ sees. `kept` passes a shared object between the two sides, so its
 * ownership can be followed from either. Tests about lifetime force garbage collection, since a
 * finaliser would otherwise run at no fixed time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LuaTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform::testing {
namespace {

using ::testing::HasSubstr;

struct Cell {
    int32_t column = 0;
    int32_t row = 0;
    Cell() = default;
    Cell(int32_t c, int32_t r) : column(c), row(r) {}
    Cell offset(const Cell& by) const { return {column + by.column, row + by.row}; }
    // Takes both cells by reference, so a script sees the exchange only if the binding passes its
    // own objects and not copies.
    static void swap(Cell& a, Cell& b) { std::swap(a, b); }
    friend bool operator==(const Cell&, const Cell&) = default;
    static inline int32_t created = 0;
    // Each thread has its own copy, so the fixture binds it through a function returning a
    // reference; a plain pointer would stay tied to the copy of the thread that registered it.
    static inline thread_local float scale = 1.0f;
};

enum Colour : int32_t { Colour_Red = 1, Colour_Blue = 2 };

// Polymorphic on purpose: kind() is dispatched virtually, and a Square returned as a shared_ptr to
// Shape can be recognised by its run-time type.
class Shape {
public:
    virtual ~Shape() = default;
    virtual std::string kind() const { return "shape"; }
    int32_t size() const { return size_; }
    void setSize(int32_t size) { size_ = size; }
    Colour colour = Colour_Red;

private:
    int32_t size_ = 1;
};

class Square : public Shape {
public:
    std::string kind() const override { return "square"; }
    int32_t corners() const { return 4; }
};

// The -1 for null can't be mistaken for a default shape, whose size is 1, so scripts can tell when
// an argument arrived as a null pointer.
int32_t sizeOf(const Shape* shape) { return shape ? shape->size() : -1; }

class Marker : public Component {
public:
    std::string label = "marker";
};

struct BindingFixture : ::testing::Test {
    BindingFixture() {
        ClassBinder<Cell>(s.lua, "Geo.Cell")
            .constructor<int32_t, int32_t>()
            .property("column", &Cell::column)
            .property("row", &Cell::row)
            .method("offset", &Cell::offset)
            .method("sum", [](const Cell& c) { return c.column + c.row; })
            .staticFunction("swap", &Cell::swap)
            .staticField("created", &Cell::created)
            .staticField("scale", []() -> float& { return Cell::scale; });
        EnumBinder<Colour>(s.lua, "Colour").value("Colour_Red", Colour_Red).value("Colour_Blue", Colour_Blue);
        ClassBinder<Shape>(s.lua, "Shape")
            .constructor<>()
            .property("size", &Shape::size, &Shape::setSize)
            .property("colour", &Shape::colour)
            .method("kind", &Shape::kind);
        ClassBinder<Square>(s.lua, "Square").base<Shape>().constructor<>().method("corners", &Square::corners);
        s.lua.setFunction("sizeOf", &sizeOf);
        // Takes a share of the script's object, which then lives on in C++ until `kept` is reset.
        s.lua.setFunction("keep", [this](std::shared_ptr<Shape> shape) { kept = std::move(shape); });
        s.lua.setFunction("kept", [this] { return kept; });
        // The static type is Shape although the object is a Square, so the binding has to look at
        // the object to offer corners().
        s.lua.setFunction("makeSquare", [] { return std::shared_ptr<Shape>(std::make_shared<Square>()); });
    }
    // Declared before `kept` and so destroyed after it: a share still held by C++ is given up
    // while the Lua state exists.
    LoggedLuaState s;
    std::shared_ptr<Shape> kept;
};

TEST_F(BindingFixture, ValueTypesHaveConstructorsPropertiesMethodsAndStatics) {
    s.lua.run(R"(
        local a = Geo.Cell(2, 3)
        local b = a:offset(Geo.Cell(1, 1))
        b.row = b.row + 10
        results = { b.column, b.row, a:sum(), Geo.Cell(1, 2) == Geo.Cell(1, 2), Geo.Cell(1, 2) == Geo.Cell(2, 1) }
        Geo.Cell.swap(a, b)   -- references: both boxes change
        swapped = { a.column, a.row, b.column, b.row }
        Geo.Cell.created = 7
        Geo.Cell.scale = 0.5
    )");
    // a is (2, 3) and b starts as (3, 4); adding 10 to its row gives (3, 14). The sum 2 + 3 = 5 is
    // taken before the swap.
    EXPECT_EQ(s.eval<std::vector<int>>("{ results[1], results[2], results[3] }"), (std::vector<int>{3, 14, 5}));
    EXPECT_TRUE(s.eval<bool>("results[4] and not results[5]"));
    EXPECT_EQ(s.lua.getGlobal<std::vector<int>>("swapped"), (std::vector<int>{3, 14, 2, 3}));
    EXPECT_EQ(Cell::created, 7);
    EXPECT_FLOAT_EQ(Cell::scale, 0.5f);
    EXPECT_EQ(s.eval<int>("Geo.Cell.created"), 7);
    EXPECT_EQ(s.eval<Cell>("Geo.Cell(4, 5)"), Cell(4, 5));
    // Static fields belong to the process and not to the Lua state, so they are put back for tests
    // that run later.
    Cell::created = 0;
    Cell::scale = 1.0f;
}

TEST_F(BindingFixture, EnumerationsAreReadOnlyNumbers) {
    EXPECT_EQ(s.eval<int>("Colour.Colour_Blue"), 2);
    EXPECT_EQ(s.eval<Colour>("Colour.Colour_Red"), Colour_Red);
    // The write protection must not hide the entries from pairs(): 1 + 2 = 3.
    EXPECT_EQ(s.eval<int>("(function() local n = 0 for k, v in pairs(Colour) do n = n + v end return n end)()"), 3);
    EXPECT_THAT(s.eval<std::string>("select(2, pcall(function() Colour.Colour_Red = 5 end))"), HasSubstr("read-only"));
    EXPECT_EQ(s.eval<int>("Colour.Colour_Red"), 1);
    s.lua.run("shape = Shape() ; shape.colour = Colour.Colour_Blue");
    EXPECT_EQ(s.eval<int>("shape.colour"), Colour_Blue);
}

TEST_F(BindingFixture, SharedObjectsStayAliveWhileTheScriptHoldsThem) {
    std::weak_ptr<Shape> watch;
    s.lua.run("held = Shape() ; held.size = 5 ; keep(held)");
    // The weak pointer adds no share. Once `kept` is reset, the script's `held` is the one thing
    // keeping the shape alive.
    watch = kept;
    kept.reset();
    s.lua.run("collectgarbage() collectgarbage()");
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->size(), 5);
    // Lua runs a finaliser in one collection and frees the memory in a later one, hence the two
    // calls.
    s.lua.run("held = nil collectgarbage() collectgarbage()");
    EXPECT_TRUE(watch.expired());
}

TEST_F(BindingFixture, AFinalisedObjectBroughtBackByAScriptFinaliserAnswersNil) {
    // The objects' finalisers run before their keepers' (reverse order of creation); each keeper
    // then stores its object again.
    s.lua.run(R"(
        local function keeper(object, slot)
            local t = setmetatable({}, { __gc = function(t) _G[slot] = t.object end })
            t.object = object()
            return t
        end
        local a, b = keeper(Shape, 'shape'), keeper(function() return Geo.Cell(3, 4) end, 'cell')
        a, b = nil, nil
        collectgarbage() collectgarbage()
    )");
    // The script values are back and not nil, although the C++ objects behind them have been
    // destroyed.
    ASSERT_TRUE(s.eval<bool>("shape ~= nil and cell ~= nil"));
    EXPECT_TRUE(s.eval<bool>("shape.size == nil and shape:kind() == nil and cell.column == nil"));
    // A destroyed object converts to a null pointer, which sizeOf answers with -1.
    EXPECT_EQ(s.eval<int>("sizeOf(shape)"), -1);
    // Identity still holds, but a destroyed cell must not equal a live one with the values it used
    // to have.
    EXPECT_TRUE(s.eval<bool>("shape == shape and cell ~= Geo.Cell(3, 4)"));
    EXPECT_THAT(s.eval<std::string>("tostring(cell)"), HasSubstr("destroyed"));
    // The values are dropped a second time, now with nothing behind them, and the collector has to
    // get through that too.
    s.lua.run("shape, cell = nil, nil collectgarbage() collectgarbage()");
}

TEST_F(BindingFixture, OneObjectIsOneScriptValue) {
    kept = std::make_shared<Shape>();
    // The same C++ object handed out twice must be the same userdata. Equality alone would not do,
    // because table keys go by raw identity.
    s.lua.run("a = kept() ; b = kept() ; t = { [a] = 1 }");
    EXPECT_TRUE(s.eval<bool>("rawequal(a, b) and t[b] == 1"));
    EXPECT_TRUE(s.eval<bool>("Shape() ~= Shape()"));
}

TEST_F(BindingFixture, DerivedObjectsReachBaseMembersAndConvertToTheBase) {
    EXPECT_EQ(s.eval<std::string>("makeSquare():kind()"), "square");
    EXPECT_EQ(s.eval<int>("makeSquare():corners()"), 4);  // the dynamic type is found
    s.lua.run("sq = Square() ; sq.size = 9");
    EXPECT_EQ(s.eval<int>("sizeOf(sq)"), 9);
    EXPECT_EQ(s.eval<int>("sizeOf(nil)"), -1);
    // The Square travels as a shared_ptr to its base, so it is still the whole object and kind()
    // stays "square".
    s.lua.run("keep(sq)");
    EXPECT_EQ(kept->kind(), "square");
}

TEST_F(BindingFixture, UserdataIsCheckedBeforeUse) {
    // Methods are called with a dot here so that an object of the wrong class can be passed as
    // self.
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {"sizeOf(Geo.Cell(1, 1))", "Shape expected, got Geo.Cell"},
        {"sizeOf({})", "Shape expected, got table"},
        {"Square().corners(Shape())", "Square expected, got Shape"},
        {"Shape().kind(Geo.Cell(1, 1))", "Shape expected, got Geo.Cell"},
        {"Geo.Cell(1, 2).nothing = 1", "Geo.Cell has no writable member 'nothing'"},
        {"Geo.Cell.nothing = 1", "Geo.Cell has no writable static 'nothing'"},
        {"setmetatable(Shape(), {})", "table expected"},
    };
    for (const Case& c : cases) {
        // The call stands as a statement, so assignments fit as well; pcall catches the error and
        // select(2, ...) picks out its message.
        const std::string message =
            s.eval<std::string>(std::string("tostring(select(2, pcall(function() ") + c.call + " end)))");
        EXPECT_THAT(message, HasSubstr(c.expected)) << c.call;
    }
    // Scripts get the class name in place of the metatable, so they can't change it that way.
    EXPECT_EQ(s.eval<std::string>("getmetatable(Shape())"), "Shape");
}

TEST(BindingEngineObjects, AnswerNilOnceDestroyed) {
    // Declared before the engine, so the Lua state is still there while the engine is torn down.
    LoggedLuaState s;
    Engine engine;
    ClassBinder<Component>(s.lua, "Component").method("enabled", &Component::enabled);
    ClassBinder<Marker>(s.lua, "Marker").base<Component>().property("label", [](const Marker& m) { return m.label; },
                                                                     [](Marker& m, std::string v) { m.label = v; });
    GameObject* object = GameObject::Create("holder");
    Marker* marker = object->AddComponent<Marker>();
    // A plain pointer gives the script no share in the marker: its lifetime stays with the game
    // object.
    s.lua.setGlobal("marker", marker);
    s.lua.setFunction("isThere", [](Marker* m) { return m != nullptr; });
    EXPECT_TRUE(s.eval<bool>("marker:enabled()"));
    EXPECT_EQ(s.eval<std::string>("marker.label"), "marker");
    EXPECT_TRUE(s.eval<bool>("isThere(marker)"));

    Object::Destroy(object);
    // The holder is destroyed and a step has run, so from here the script's value refers to a
    // component that is gone.
    engine.step(0.1f);
    EXPECT_TRUE(s.eval<bool>("marker:enabled() == nil"));
    EXPECT_TRUE(s.eval<bool>("marker.label == nil"));
    // run() throws on a script error, so this line also shows that writing to a destroyed object
    // is quietly ignored.
    s.lua.run("marker.label = 'ignored'");
    EXPECT_FALSE(s.eval<bool>("isThere(marker)"));
    EXPECT_THAT(s.eval<std::string>("tostring(marker)"), HasSubstr("destroyed"));
}

}  // namespace
}  // namespace platform::testing
