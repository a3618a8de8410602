// The history of light in moving water as a short timeline: each line's
// year, its text (a key of the strings files: who, what was done, what it
// showed) and its source as published, in the source's own language (a
// citation is not translated). The sources are those of docs/physics.md;
// where a journal's volume or pages could not be checked, none are given.
export const TIMELINE = [
  { year: '1810', key: 'timeline.arago', lang: 'fr',
    source: 'F. Arago, Mémoire sur la vitesse de la lumière, lu à la première Classe de l\u2019Institut, le 10 décembre 1810, Comptes rendus de l\u2019Académie des sciences 36, 38\u201349 (1853)' },
  { year: '1818', key: 'timeline.fresnel', lang: 'fr',
    source: 'A. Fresnel, Lettre de M. Fresnel à M. Arago sur l\u2019influence du mouvement terrestre dans quelques phénomènes d\u2019optique, Annales de chimie et de physique 9, 57\u201366 (1818)' },
  { year: '1851', key: 'timeline.fizeau', lang: 'fr',
    source: 'H. Fizeau, Sur les hypothèses relatives à l\u2019éther lumineux\u2026, Comptes rendus de l\u2019Académie des sciences 33, 349\u2013355 (1851)' },
  { year: '1868', key: 'timeline.hoek', lang: 'fr',
    source: 'M. Hoek, Détermination de la vitesse avec laquelle est entraînée une onde lumineuse traversant un milieu en mouvement (1868)' },
  { year: '1871', key: 'timeline.airy', lang: 'en',
    source: 'G. B. Airy, On a supposed alteration in the amount of astronomical aberration of light, produced by the passage of the light through a considerable thickness of refracting medium, Proceedings of the Royal Society of London 20, 35\u201339 (1871)' },
  { year: '1886', key: 'timeline.mm1886', lang: 'en',
    source: 'A. A. Michelson and E. W. Morley, Influence of Motion of the Medium on the Velocity of Light, American Journal of Science, 3rd series, 31, 377\u2013386 (1886)' },
  { year: '1887', key: 'timeline.mm1887', lang: 'en',
    source: 'A. A. Michelson and E. W. Morley, On the Relative Motion of the Earth and the Luminiferous Ether, American Journal of Science, 3rd series, 34, 333\u2013345 (1887)' },
  { year: '1889', key: 'timeline.fitzgerald', lang: 'en',
    source: 'G. F. FitzGerald, The Ether and the Earth\u2019s Atmosphere, Science 13, 390 (1889)' },
  { year: '1892', key: 'timeline.lorentz1892', lang: 'nl',
    source: 'H. A. Lorentz, De relatieve beweging van de aarde en den aether, Verslagen der Zittingen van de Wis- en Natuurkundige Afdeeling der Koninklijke Akademie van Wetenschappen 1, 74 (1892)' },
  { year: '1895', key: 'timeline.lorentz1895', lang: 'de',
    source: 'H. A. Lorentz, Versuch einer Theorie der electrischen und optischen Erscheinungen in bewegten Körpern (E. J. Brill, Leiden, 1895), § 72' },
  { year: '1905', key: 'timeline.einstein', lang: 'de',
    source: 'A. Einstein, Zur Elektrodynamik bewegter Körper, Annalen der Physik 17, 891\u2013921 (1905)' },
  { year: '1907', key: 'timeline.laue', lang: 'de',
    source: 'M. Laue, Die Mitführung des Lichtes durch bewegte Körper nach dem Relativitätsprinzip, Annalen der Physik 23, 989\u2013990 (1907)' },
  { year: '1914\u201315', key: 'timeline.zeeman', lang: 'en',
    source: 'P. Zeeman, Fresnel\u2019s coefficient for light of different colours, Proceedings of the Section of Sciences, Koninklijke Akademie van Wetenschappen te Amsterdam (1914, 1915)' },
];
