/*
 * Supplies the words customer names are made of, as four fixed lists: male first names, female
 * first names, surnames and playful words. Each accessor builds its list on its first call and
 * hands out a reference to that same list from then on, so the lists need no set-up and no order
 * of calls, and using one does not build the others. The reference can go straight into
 * getRandomFromArray, where the number of times a name stands in the list sets its share of the
 * draws.
 */
#include "bakery/NameGenerator.h"

// The name lists. Repeats are deliberate: a name that appears more often is drawn
// more often, so the counter mostly sees everyday names.
namespace bakery {

// Hands back a const reference to the one list, so a call copies no strings and costs next to
// nothing after the first. A caller that stores the result in a plain vector instead of a
// reference copies every name. Since the list is built inside the function, code that runs during
// static initialization can call this too, whatever order the source files are initialized in.
const std::vector<std::string>& NameGenerator::firstNamesMale() {
    // Built once, on the first pass through this line; the language makes that first pass safe
    // when several threads arrive together. Repeats are the weights: James stands here 8 times
    // among 210 entries and Adam once, so with even draws James comes up 8 times as often. Keep
    // the comma after each name: two neighbouring literals without one join into a single string,
    // so Adam and Gregory would become AdamGregory and still compile.
    static const std::vector<std::string> names = {
        "Adam",        "Gregory", "Damian",   "Damien",      "Antonio",  "Leo",       "James",    "Henry",
        "Douglas",     "Issac",   "William",  "Johnny",      "Jack",     "Eric",      "Howard",   "Michael",
        "Curtis",      "Gary",    "Edward",   "Jonathan",    "Ryan",     "Benjamin",  "Arthur",   "Curtis",
        "Dylan",       "Jeremy",  "Franklin", "Austin",      "Scott",    "Dennis",    "Peter",    "Jordan",
        "Albert",      "Kyle",    "Terry",    "Simon",       "Matthew",  "Patrick",   "Marcus",   "Jeffrey",
        "Carl",        "Zachary", "Aaron",    "Carl",        "Andrew",   "Stephen",   "Victor",   "Jeremy",
        "Frank",       "Brian",   "Ryan",     "Dale",        "James",    "Bradley",   "Keith",    "Brian",
        "Bobby",       "Kenneth", "Austin",   "Jesse",       "Logan",    "Bruce",     "Stanley",  "Nicholas",
        "Matthew",     "Oscar",   "Frank",    "Michael",     "Benjamin", "James",     "Miles",    "Alexander",
        "Felix",       "James",   "Michael",  "Christopher", "David",    "George",    "Anthony",  "Elliot",
        "Christopher", "Jordan",  "Roy",      "Johnny",      "Steven",   "Donald",    "Dennis",   "Harold",
        "Jason",       "Charles", "Ronald",   "Thomas",      "Dennis",   "Juan",      "Roger",    "Mark",
        "Philip",      "Nathan",  "Franklin", "Jose",        "David",    "Joe",       "Ethan",    "Joseph",
        "Eugene",      "Wayne",   "Daniel",   "Sean",        "Jacob",    "Victor",    "Samuel",   "Mark",
        "Willie",      "Jerry",   "Noah",     "Zachary",     "Edward",   "Robert",    "Justin",   "Eugene",
        "Martin",      "Albert",  "David",    "Simon",       "John",     "Norman",    "Ralph",    "James",
        "Billy",       "George",  "Thomas",   "Milton",      "Russell",  "James",     "Tyler",    "Leonard",
        "Oscar",       "Philip",  "Trevor",   "Michael",     "Glenn",    "Larry",     "Joe",      "Wesley",
        "Ethan",       "Kevin",   "Justin",   "Wayne",       "Owen",     "Calvin",    "Nicholas", "Jonathan",
        "Jason",       "Walter",  "Eric",     "Vincent",     "Jacob",    "Alexander", "Louis",    "Reginald",
        "Richard",     "Vincent", "Hugo",     "Bryan",       "Glenn",    "Jack",      "Gabriel",  "Steven",
        "Paul",        "James",   "Lawrence", "Timothy",     "Andrew",   "Clifford",  "Bruce",    "David",
        "Joseph",      "Russell", "Peter",    "Alan",        "Donald",   "Charles",   "Kenneth",  "Clifford",
        "Daniel",      "Bryan",   "James",    "Brandon",     "Owen",     "Raymond",   "Martin",   "Michael",
        "Gary",        "Joshua",  "Harold",   "Billy",       "Milton",   "Jose",      "Randy",    "David",
        "Dennis",      "Gabriel", "Aaron",    "Kevin",       "Gerald",   "Calvin",    "Dennis",   "Christian",
        "Dylan",       "Bobby",
    };
    // Returning a reference works only because the list is static. With an ordinary local vector
    // the caller would be left holding a reference to a destroyed object.
    return names;
}

// Works as firstNamesMale does, on a list of its own. Nothing compares the lists with each other:
// Ruby, Hazel and Poppy are here and among the fun names too, so a word alone does not tell which
// list it was drawn from.
const std::vector<std::string>& NameGenerator::firstNamesFemale() {
    // Elizabeth stands here 5 times among 214 entries and Opal once. Any edit shifts the whole
    // list a little: a second Opal makes its share 2 in 215 and lowers that of every other name.
    // The position of a name carries no weight, only how often it occurs. The strings are first
    // made for the initializer list and then copied into the vector, a cost paid on the first call
    // only.
    static const std::vector<std::string> names = {
        "Dottie",    "Tracy",     "Amy",       "Denise",    "Darla",      "Ellie-May", "Charlotte", "Lori",
        "Debra",     "Zoe",       "Janet",     "Heather",   "Carolyn",    "Rosalind",  "Lydia",     "Queenie",
        "Penelope",  "Andrea",    "Jane",      "Harriet",   "Yolanda",    "Karen",     "Victoria",  "Judy",
        "Hazel",     "Stephanie", "Jean",      "Lucy",      "Stephanie",  "Deborah",   "Sophia",    "Kayla",
        "Marie",     "Rachel",    "Angela",    "Esther",    "Mary",       "Daisy",     "Valerie",   "Theresa",
        "Margaret",  "Ruth",      "Kelly",     "Louise",    "Alice",      "Grace",     "Beatrice",  "Deborah",
        "Mabel",     "Emma",      "Stella",    "Janice",    "Aurora",     "Molly",     "Violet",    "Sarah",
        "Esther",    "Madison",   "Sheila",    "Brittany",  "Una",        "Nell",      "Susan",     "Molly",
        "Lillian",   "Connie",    "Janet",     "Diana",     "Doris",      "Rebecca",   "Joanne",    "Melissa",
        "Rebecca",   "Ann",       "Eleanor",   "Judith",    "Andrea",     "Jennifer",  "Brenda",    "Lisa",
        "Elizabeth", "Heather",   "Mary",      "Irene",     "Catherine",  "Dolores",   "Yvonne",    "Christina",
        "Beverly",   "Emma",      "Carol",     "Hannah",    "Audrey",     "Betty",     "Kathleen",  "Megan",
        "Edith",     "Brenda",    "Donna",     "Rita",      "Danielle",   "Marilyn",   "Alexis",    "Michelle",
        "Ruby",      "Ingrid",    "Ivy",       "Iris",      "Clara",      "Louise",    "Ingrid",    "Rose",
        "Karen",     "Rachel",    "Joan",      "Joyce",     "Greta",      "Kelly",     "Emily",     "Sylvia",
        "Georgia",   "Velma",     "Kathryn",   "Marjorie",  "Marian",     "Sally",     "Alexis",    "Nora",
        "Anna",      "Victoria",  "Judith",    "Nora",      "Sara",       "Gloria",    "Evelyn",    "Sylvia",
        "Natalie",   "Virginia",  "Celia",     "Iris",      "Kimberly",   "Natalie",   "Poppy",     "Bonnie",
        "Sharon",    "Nancy",     "Frances",   "Julie",     "Jacqueline", "Sandra",    "Cynthia",   "Rosa",
        "Heidi",     "Tina",      "Elizabeth", "Lucy",      "Harriet",    "Annie",     "Shirley",   "Eleanor",
        "Helen",     "Maria",     "Winifred",  "Patricia",  "Diane",      "Vera",      "Elizabeth", "Peggy",
        "Ivy",       "Katherine", "Wendy",     "Barbara",   "Kathleen",   "Barbara",   "Gail",      "Maxine",
        "Holly",     "Isabella",  "Ashley",    "Ruth",      "Alma",       "Paula",     "Teresa",    "Amber",
        "Nell",      "Cheryl",    "Wanda",     "Abigail",   "Lauren",     "Martha",    "Jessica",   "Lauren",
        "Olivia",    "Josephine", "Nicole",    "Leslie",    "Laura",      "Elizabeth", "Isabella",  "Linda",
        "Barbara",   "Pamela",    "Diana",     "Norma",     "Christine",  "Sophie",    "Barbara",   "Ada",
        "Pearl",     "Tessa",     "Samantha",  "Elizabeth", "Flora",      "Opal",
    };
    // All callers share this one vector, and const is what keeps them from disturbing each other.
    // A caller that wants to shuffle, sort or strike out names has to do so on its own copy, since
    // a change made here would alter the odds for everyone else.
    return names;
}

// Surnames are kept apart from the first names, but some words are in both: James and Jordan are
// male first names and surnames as well. The lists themselves therefore allow a full name such as
// James James; a rule against that would have to sit where the two parts are joined.
const std::vector<std::string>& NameGenerator::lastNames() {
    // The weights are those of this list and not of real life: Moore stands here 4 times among 257
    // entries, Smith once. Spellings that differ by a letter are separate entries with their own
    // shares, such as Gonzales once and Gonzalez 3 times, so merging them would change the odds of
    // both.
    static const std::vector<std::string> names = {
        "Bowles",    "Haynes",    "Rule",      "Dillan",    "Whatley",    "Bookman",   "Holland",    "Bolton",
        "Haite",     "Smith",     "Robertson", "Rivera",    "Washington", "Cole",      "Kennedy",    "Coleman",
        "Hawkins",   "Diaz",      "Ramos",     "Payne",     "Rice",       "Harrison",  "Alexander",  "Arnold",
        "Guzman",    "Hall",      "Daniels",   "Hayes",     "Henderson",  "Turner",    "Hudson",     "Taylor",
        "Parker",    "Burns",     "Simpson",   "Bradley",   "Pierce",     "Ortiz",     "Perez",      "Price",
        "Shaw",      "Carpenter", "Hunter",    "Moore",     "Ross",       "Chen",      "Johnston",   "Owens",
        "Stevens",   "Garza",     "Dixon",     "Sanchez",   "Ferguson",   "Robinson",  "Howard",     "Medina",
        "Edwards",   "Henry",     "Bailey",    "Alvarez",   "Romero",     "Lee",       "Hansen",     "Stevens",
        "Perry",     "Gomez",     "Graham",    "Mendoza",   "Cunningham", "Hicks",     "Kelley",     "Salazar",
        "James",     "Jimenez",   "Moore",     "Wilson",    "Scott",      "Ford",      "Gibson",     "Stone",
        "Gordon",    "Bryant",    "Matthews",  "Warren",    "Baker",      "Hart",      "Freeman",    "Vasquez",
        "Clark",     "Berry",     "Delgado",   "Olson",     "Morales",    "Sanders",   "Griffin",    "Santos",
        "Reynolds",  "Jones",     "Walker",    "Ramirez",   "Young",      "Barnes",    "Fernandez",  "King",
        "Morris",    "Myers",     "Duncan",    "Bell",      "Porter",     "Soto",      "Marshall",   "Simmons",
        "Arnold",    "Long",      "Boyd",      "Ryan",      "Wells",      "Richards",  "Richardson", "Rose",
        "Allen",     "Andrews",   "Schmidt",   "Patterson", "Brown",      "Brooks",    "Davis",      "Mason",
        "Collins",   "Butler",    "Williams",  "Elliott",   "West",       "Palmer",    "Chavez",     "Jackson",
        "Webb",      "Rodriguez", "Vargas",    "Alvarado",  "Dixon",      "Murray",    "Lawrence",   "Mendez",
        "Gonzales",  "Williams",  "Carroll",   "Hill",      "Gardner",    "Flores",    "Pena",       "James",
        "Powell",    "Green",     "Castro",    "Munoz",     "Stewart",    "Ward",      "Cox",        "Miller",
        "Hoffman",   "Lopez",     "Tucker",    "Russell",   "Nguyen",     "White",     "Mills",      "Harris",
        "Williams",  "Grant",     "Cook",      "Evans",     "Ellis",      "Reed",      "Gonzalez",   "Spencer",
        "Dunn",      "Gray",      "Lane",      "Mitchell",  "Castillo",   "Ray",       "Watson",     "Martinez",
        "Peters",    "Wood",      "McDonald",  "Bennett",   "Patel",      "Morgan",    "Johnson",    "Moore",
        "Cooper",    "Adams",     "Carter",    "Hamilton",  "Gonzalez",   "Kim",       "Fox",        "Gonzalez",
        "Crawford",  "Kelly",     "Black",     "Perkins",   "Foster",     "Wagner",    "Thompson",   "Thomas",
        "Nelson",    "Willis",    "Gutierrez", "Weaver",    "Silva",      "Martin",    "Wood",       "Wright",
        "Anderson",  "Graham",    "Sullivan",  "Torres",    "Snyder",     "Nichols",   "Meyer",      "Phillips",
        "Ruiz",      "Reyes",     "Cruz",      "Salazar",   "Richardson", "Jones",     "Jenkins",    "Riley",
        "Fernandez", "Herrera",   "Moore",     "Fisher",    "Hunt",       "Armstrong", "Holmes",     "Lewis",
        "Jordan",    "Murphy",    "Wallace",   "Aguilar",   "Roberts",    "Woods",     "Tran",       "Stephens",
        "Edwards",   "Jones",     "Hernandez", "Rogers",    "Garcia",     "Knight",    "Hughes",     "Peterson",
        "Campbell",
    };
    // The list must not become empty. A draw from an empty list gives an empty string, and a
    // customer left without any name is turned away by OrderReceipt::NewOrder, which opens no
    // receipt for one.
    return names;
}

// The words for CreateFunName, which may put several into one name: with a maxQuantity of 3 it
// uses one or two of them. Each entry is a single word for that reason; one with a space inside
// would count as one word and read as two.
const std::vector<std::string>& NameGenerator::funNames() {
    // Unlike the first names and surnames, this list has no repeats: its 246 entries are all
    // different, so with even draws each word has the same chance, 1 in 246. Adding a word that is
    // already here would quietly double its share, so search the list before extending it. Whisk,
    // Whisker and Whistle, or Butter and Buttercup, are close but distinct entries.
    static const std::vector<std::string> names = {
        "Ice",       "Tea",      "Butter",     "Love",      "Caramel",       "Camel",      "Dew",      "Rose",
        "Mist",      "Freckle",  "Banjo",      "Bagel",     "Brownie",       "Satin",      "Mitten",   "Muffin",
        "Scribble",  "Fern",     "Mango",      "Espresso",  "Giggle",        "Pretzel",    "Brie",     "Hum",
        "Noon",      "Noodle",   "Vanilla",    "Meringue",  "Dimple",        "Walnut",     "Pepper",   "Hazel",
        "Jelly",     "Clover",   "Bran",       "Willow",    "Pea",           "Breeze",     "Lime",     "Almond",
        "Eclair",    "Shell",    "Basil",      "Shimmer",   "Tuft",          "Hope",       "Cymbal",   "Maple",
        "Puff",      "Carrot",   "Crouton",    "Ember",     "Flint",         "Feather",    "Bonnet",   "Waffle",
        "Fiddle",    "Bow",      "Lollipop",   "Shortcake", "Pumpkin",       "Petal",      "Lentil",   "Jig",
        "Blizzard",  "Cheer",    "Tambourine", "Cupcake",   "Moon",          "Cane",       "Licorice", "Violet",
        "Acorn",     "Ivy",      "Kiwi",       "Rye",       "Melon",         "Dumpling",   "Bun",      "Apricot",
        "Juniper",   "Flurry",   "Spark",      "Dream",     "Lucky",         "Star",       "Rainbow",  "Chime",
        "Pebble",    "Ripple",   "Splash",     "Kettle",    "Cherry",        "Ribbon",     "Lily",     "Autumn",
        "Paws",      "Snuggle",  "Summer",     "Velvet",    "Lemon",         "Scone",      "Comet",    "Dough",
        "Flicker",   "Mint",     "Oat",        "Latte",     "Waltz",         "Silk",       "Toffee",   "Doodle",
        "Cheddar",   "Ruby",     "Tassel",     "Cream",     "Pecan",         "Lilac",      "Bubble",   "Flutter",
        "Twilight",  "Jolly",    "Scarf",      "Sparkle",   "Wish",          "Bean",       "Joy",      "Coconut",
        "Hoot",      "Sunshine", "Macaron",    "Nougat",    "Marmalade",     "Ginger",     "Sprout",   "Cookie",
        "Dusk",      "Opal",     "Parsley",    "Berry",     "Marble",        "Sunny",      "Sprinkle", "Frost",
        "Biscuit",   "Button",   "Lotus",      "Milk",      "Plum",          "Moss",       "Glow",     "Honey",
        "Cinnamon",  "Happy",    "Peppermint", "Peach",     "Yeast",         "Whistle",    "Tango",    "Truffle",
        "Squash",    "Morning",  "Topaz",      "Whisk",     "Apple",         "Nutmeg",     "Piccolo",  "Jade",
        "Garnet",    "Fluff",    "Praline",    "Crust",     "Snickerdoodle", "Skip",       "Loaf",     "Spoon",
        "Saffron",   "Pearl",    "Daisy",      "Teapot",    "Mocha",         "Bliss",      "Pudding",  "Puddle",
        "Buttercup", "Wave",     "Jingle",     "Candy",     "Barley",        "Orchid",     "Bumble",   "Tulip",
        "Quack",     "Wiggle",   "Tickle",     "Turnip",    "Spring",        "Fuzz",       "Donut",    "Midnight",
        "Icicle",    "Snow",     "Sugar",      "Polka",     "Lullaby",       "Hop",        "Merry",    "Ladle",
        "Poppy",     "Iris",     "Radish",     "Sage",      "Onyx",          "Amber",      "Cobbler",  "Coral",
        "Strudel",   "Whisker",  "Blaze",      "Dawn",      "Crumpet",       "Gingersnap", "Custard",  "Marshmallow",
        "Tweet",     "Meadow",   "Fudge",      "Winter",    "Roll",          "Glimmer",    "Wheat",    "Gumdrop",
        "Harvest",   "Thyme",    "Saucer",     "Crumble",   "Purr",          "Chirp",      "Cuddle",   "Blossom",
        "Cloud",     "Pickle",   "Cocoa",      "Buzz",      "Pancake",       "Twinkle",
    };
    // Once built, the list is never changed, so its size, the indexes into it and references to
    // its strings stay good for as long as the program runs. A caller may hold on to them between
    // frames and need not ask again.
    return names;
}

} // namespace bakery
